/*
 * Checks how a group of paths is read from and written to XML. Each test parses a literal document
 * with pugixml, passes its root element to fromXML, then looks at the paths through getPaths or
 * compares the text that toXML leaves in a second document. The pool is declared before the first
 * create(), and no test deletes a record by hand.
 */
#include "generic/format/QVGenFormatPathGroup.h"

#include "engine/base/AutoreleasePool.h"
#include "generic/format/QVGenFormatPath.h"
#include "tests/generic/format/FormatTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using format_testing::written;

namespace {

// The tests assert the count before they call this, so a wrong count ends the test instead of
// leading to an index past the end.
QVGenFormatPath* pathAt(QVGenFormatPathGroup* group, int index)
{
    return group->getPaths()->at<QVGenFormatPath>(index);
}

// The <other/> element between the two paths is skipped without an error and takes no index: the
// third child of the root is path 1.
TEST(QVGenFormatPathGroupTest, ReadsPathChildrenInDocumentOrder)
{
    engine::AutoreleasePool pool;
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(
        R"(<paths><path color="1" id="4">0 1 2</path><other/><path color="2">5 6</path></paths>)"));
    QVGenFormatPathGroup* group = QVGenFormatPathGroup::create();
    engine::String* error = nullptr;
    ASSERT_TRUE(group->fromXML(document.first_child(), &error));
    ASSERT_EQ(group->getPaths()->count(), 2);
    EXPECT_EQ(pathAt(group, 0)->getColorId(), 1);
    EXPECT_EQ(pathAt(group, 0)->getCells()->count(), 3);
    EXPECT_EQ(pathAt(group, 1)->getColorId(), 2);
    EXPECT_EQ(pathAt(group, 1)->getCells()->count(), 2);
}

// A root without children is a success, and a null error pointer is accepted.
TEST(QVGenFormatPathGroupTest, NoPathsIsAnEmptyGroup)
{
    engine::AutoreleasePool pool;
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string("<paths/>"));
    QVGenFormatPathGroup* group = QVGenFormatPathGroup::create();
    ASSERT_TRUE(group->fromXML(document.first_child(), nullptr));
    EXPECT_EQ(group->getPaths()->count(), 0);
}

// The second path has no colour, so reading stops there: path 0 stays in the group and the third,
// with colour 3, is not added. The error is the path's own text, passed on unchanged.
TEST(QVGenFormatPathGroupTest, FirstFailingPathFailsTheGroupWithItsText)
{
    engine::AutoreleasePool pool;
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<paths><path color="1">0</path><path>1</path><path color="3">2</path></paths>)"));
    QVGenFormatPathGroup* group = QVGenFormatPathGroup::create();
    engine::String* error = nullptr;
    EXPECT_FALSE(group->fromXML(document.first_child(), &error));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->str(), "generic/format/QVGenFormatPath::fromXML: color empty");
    ASSERT_EQ(group->getPaths()->count(), 1);
    EXPECT_EQ(pathAt(group, 0)->getColorId(), 1);
}

// The second read starts from an empty list. If it appended, the count would be 3 instead of 1.
TEST(QVGenFormatPathGroupTest, ReadingAgainReplacesThePaths)
{
    engine::AutoreleasePool pool;
    pugi::xml_document first;
    ASSERT_TRUE(first.load_string(R"(<paths><path color="1">0</path><path color="2">1</path></paths>)"));
    pugi::xml_document second;
    ASSERT_TRUE(second.load_string(R"(<paths><path color="7">3</path></paths>)"));
    QVGenFormatPathGroup* group = QVGenFormatPathGroup::create();
    ASSERT_TRUE(group->fromXML(first.first_child(), nullptr));
    ASSERT_TRUE(group->fromXML(second.first_child(), nullptr));
    ASSERT_EQ(group->getPaths()->count(), 1);
    EXPECT_EQ(pathAt(group, 0)->getColorId(), 7);
}

TEST(QVGenFormatPathGroupTest, WritesOnePathChildPerPathInOrder)
{
    engine::AutoreleasePool pool;
    pugi::xml_document source;
    ASSERT_TRUE(source.load_string(R"(<paths><path color="1" id="0">0 1</path><path color="2" id="1">5</path></paths>)"));
    QVGenFormatPathGroup* group = QVGenFormatPathGroup::create();
    ASSERT_TRUE(group->fromXML(source.first_child(), nullptr));

    // toXML fills an element that the caller has already made and named, so the test appends
    // <paths> itself.
    pugi::xml_document document;
    ASSERT_TRUE(group->toXML(document.append_child("paths")));
    EXPECT_EQ(written(document.first_child()),
              R"(<paths><path color="1" id="0">0 1</path><path color="2" id="1">5</path></paths>)");
}

} // namespace
