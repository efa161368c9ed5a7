/*
 * Checks the record of one cell's marks: an index attribute and a list of marks in the element's
 * text. The tests read literal XML, look at the index and the marks, and write the record back,
 * comparing the exact text. The index is required while the marks may be missing.
 */
#include "generic/format/QVGenFormatPencilMark.h"

#include "engine/base/AutoreleasePool.h"
#include "tests/generic/format/FormatTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using format_testing::texts;
using format_testing::written;

namespace {

// The double space between 5 and 7 makes no empty mark.
TEST(QVGenFormatPencilMarkTest, ReadsIndexAndMarks)
{
    engine::AutoreleasePool pool;
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<mark index="14">2 5  7</mark>)"));
    QVGenFormatPencilMark* mark = QVGenFormatPencilMark::create();
    engine::String* error = nullptr;
    ASSERT_TRUE(mark->fromXML(document.first_child(), &error));
    EXPECT_EQ(mark->getIndex(), 14);
    EXPECT_EQ(texts(mark->getMarks()), (std::vector<std::string>{"2", "5", "7"}));
}

// An element without text succeeds with an empty, non-null array of marks.
TEST(QVGenFormatPencilMarkTest, NoTextMeansNoMarks)
{
    engine::AutoreleasePool pool;
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<mark index="3"/>)"));
    QVGenFormatPencilMark* mark = QVGenFormatPencilMark::create();
    ASSERT_TRUE(mark->fromXML(document.first_child(), nullptr));
    EXPECT_EQ(mark->getIndex(), 3);
    EXPECT_EQ(mark->getMarks()->count(), 0);
}

// The failed read stores nothing: the index is still -1 and the marks 1 and 2 are not taken over.
TEST(QVGenFormatPencilMarkTest, MissingIndexFailsWithItsText)
{
    engine::AutoreleasePool pool;
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<mark>1 2</mark>)"));
    QVGenFormatPencilMark* mark = QVGenFormatPencilMark::create();
    engine::String* error = nullptr;
    EXPECT_FALSE(mark->fromXML(document.first_child(), &error));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->str(), "generic/format/QVGenFormatPencilMark::fromXML: index empty");
    EXPECT_EQ(mark->getIndex(), -1);
    EXPECT_EQ(mark->getMarks()->count(), 0);
}

// Goes from XML to a record, back to XML and into a second record.
TEST(QVGenFormatPencilMarkTest, WritesIndexThenMarksAndReadsBack)
{
    engine::AutoreleasePool pool;
    pugi::xml_document source;
    ASSERT_TRUE(source.load_string(R"(<mark index="0">1 9</mark>)"));
    QVGenFormatPencilMark* mark = QVGenFormatPencilMark::create();
    ASSERT_TRUE(mark->fromXML(source.first_child(), nullptr));
    // The index changes from 0 to 22 after the read, so the written 22 can only come from the
    // record's current state, not from the source element.
    mark->setIndex(22);

    pugi::xml_document document;
    ASSERT_TRUE(mark->toXML(document.append_child("mark")));
    EXPECT_EQ(written(document.first_child()), R"(<mark index="22">1 9</mark>)");

    QVGenFormatPencilMark* again = QVGenFormatPencilMark::create();
    ASSERT_TRUE(again->fromXML(document.first_child(), nullptr));
    EXPECT_EQ(again->getIndex(), 22);
    EXPECT_EQ(texts(again->getMarks()), (std::vector<std::string>{"1", "9"}));
}

} // namespace
