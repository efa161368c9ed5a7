/*
 * Checks a single path record: its colour, its id and its list of cells, read from one element and
 * written back to one. The reading tests feed literal XML to fromXML and the writing tests compare
 * the text from toXML, with one round trip joining both. Failure cases also look at what the
 * record holds afterwards, since a failed read leaves an object that can still be queried.
 */
#include "generic/format/QVGenFormatPath.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "tests/generic/format/FormatTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using format_testing::texts;
using format_testing::written;

namespace {

// The text has a double space and a trailing space, yet gives three cells: empty pieces between
// spaces are dropped.
TEST(QVGenFormatPathTest, ReadsColourIdAndCells)
{
    engine::AutoreleasePool pool;
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<path color="2" id="7">3  4 12 </path>)"));
    QVGenFormatPath* path = QVGenFormatPath::create();
    engine::String* error = nullptr;
    ASSERT_TRUE(path->fromXML(document.first_child(), &error));
    EXPECT_EQ(path->getColorId(), 2);
    EXPECT_EQ(path->getId(), 7);
    EXPECT_EQ(texts(path->getCells()), (std::vector<std::string>{"3", "4", "12"}));
}

// A path without cells is valid, and its cell array is empty but not null. The missing id reads as
// -1 and is no error. With pugixml's default options the text of only spaces is dropped by the
// parser, so all three forms reach fromXML without text.
TEST(QVGenFormatPathTest, EmptyTextReadsAsNoCells)
{
    for (const char* xml : {R"(<path color="1"/>)", R"(<path color="1"></path>)", R"(<path color="1">   </path>)"}) {
        SCOPED_TRACE(xml);
        engine::AutoreleasePool pool;
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(xml));
        QVGenFormatPath* path = QVGenFormatPath::create();
        engine::String* error = nullptr;
        ASSERT_TRUE(path->fromXML(document.first_child(), &error));
        EXPECT_EQ(error, nullptr);
        EXPECT_EQ(path->getId(), -1);
        ASSERT_NE(path->getCells(), nullptr);
        EXPECT_EQ(path->getCells()->count(), 0);
    }
}

// The colour is checked before anything else is stored: the element has id 4 and two cells, but
// the id stays -1 and the cells stay empty.
TEST(QVGenFormatPathTest, MissingColourFailsWithoutReadingTheRest)
{
    engine::AutoreleasePool pool;
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<path id="4">1 2</path>)"));
    QVGenFormatPath* path = QVGenFormatPath::create();
    engine::String* error = nullptr;
    EXPECT_FALSE(path->fromXML(document.first_child(), &error));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->str(), "generic/format/QVGenFormatPath::fromXML: color empty");
    EXPECT_EQ(path->getId(), -1);
    EXPECT_EQ(path->getCells()->count(), 0);
}

// The array may mix Integer and String objects; both are written as plain decimal text, joined by
// single spaces.
TEST(QVGenFormatPathTest, WritesColourThenIdThenCellsInDecimal)
{
    engine::AutoreleasePool pool;
    QVGenFormatPath* path = QVGenFormatPath::create();
    path->setColorId(5);
    path->setId(9);
    engine::Array* cells = engine::Array::create();
    cells->addObject(engine::Integer::create(10));
    cells->addObject(engine::String::create("11"));
    cells->addObject(engine::Integer::create(-3));
    path->setCells(cells);
    // The path keeps the very array it is given, unlike QVGenFormatRow::create, which copies it.
    EXPECT_EQ(path->getCells(), cells);

    pugi::xml_document document;
    ASSERT_TRUE(path->toXML(document.append_child("path")));
    EXPECT_EQ(written(document.first_child()), R"(<path color="5" id="9">10 11 -3</path>)");
}

// Reads the written element into a second record, so an error in either direction shows up as a
// difference.
TEST(QVGenFormatPathTest, WrittenPathReadsBackTheSame)
{
    engine::AutoreleasePool pool;
    pugi::xml_document source;
    ASSERT_TRUE(source.load_string(R"(<path color="3" id="1">8 9 10</path>)"));
    QVGenFormatPath* path = QVGenFormatPath::create();
    ASSERT_TRUE(path->fromXML(source.first_child(), nullptr));

    pugi::xml_document copy;
    ASSERT_TRUE(path->toXML(copy.append_child("path")));
    QVGenFormatPath* again = QVGenFormatPath::create();
    ASSERT_TRUE(again->fromXML(copy.first_child(), nullptr));
    EXPECT_EQ(again->getColorId(), 3);
    EXPECT_EQ(again->getId(), 1);
    EXPECT_EQ(texts(again->getCells()), (std::vector<std::string>{"8", "9", "10"}));
}

// Null is turned into an empty array, so callers can use getCells() without a null check.
TEST(QVGenFormatPathTest, SettingNullCellsLeavesAnEmptyArray)
{
    engine::AutoreleasePool pool;
    QVGenFormatPath* path = QVGenFormatPath::create();
    path->setCells(nullptr);
    ASSERT_NE(path->getCells(), nullptr);
    EXPECT_EQ(path->getCells()->count(), 0);
}

} // namespace
