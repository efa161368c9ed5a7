/*
 * Checks a grid row: its y attribute and the cells in its text, which may be held as strings or as
 * Integer objects. Reading splits the text into string tokens, writing joins either kind of
 * object, and cellIntValue turns either kind into an int. Identity of objects matters as well as
 * their text, because tokens of small values are shared between rows while a row copies the array
 * it is created from.
 */
#include "generic/format/QVGenFormatGrid.h"
#include "generic/format/QVGenFormatRow.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "tests/generic/format/FormatTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using format_testing::texts;
using format_testing::written;

namespace {

// Text made only of spaces succeeds with no cells, while text that is really empty fails, as
// EmptyTextFailsAndKeepsY shows.
TEST(QVGenFormatRowTest, SplitsAtSingleSpacesAndDropsEmptyPieces)
{
    struct Case {
        const char* name;
        const char* xml;
        std::vector<std::string> cells;
    } cases[] = {
        {"plain", R"(<row y="0">1 0 -1</row>)", {"1", "0", "-1"}},
        {"double space and trailing space", R"(<row y="0">3  -1 7 </row>)", {"3", "-1", "7"}},
        {"leading spaces", R"(<row y="0">  5</row>)", {"5"}},
        {"only spaces", R"(<row y="0">   </row>)", {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        engine::AutoreleasePool pool;
        pugi::xml_document document;
        // By default pugixml drops text that is only white space. Without parse_ws_pcdata the last
        // case would reach fromXML as an empty element and fail instead of giving zero cells.
        ASSERT_TRUE(document.load_string(row.xml, pugi::parse_default | pugi::parse_ws_pcdata));
        QVGenFormatRow* record = QVGenFormatRow::create();
        engine::String* error = nullptr;
        ASSERT_TRUE(record->fromXML(document.first_child(), &error));
        EXPECT_EQ(texts(record->getCells()), row.cells);
        EXPECT_EQ(record->getY(), 0);
    }
}

// A grid of a million cells must not make a million strings: the tokens of
// cells and clues are shared between rows and grids; the rest are their own.
TEST(QVGenFormatRowTest, CellTokensOfSmallValuesAreSharedBetweenRows)
{
    engine::AutoreleasePool pool;
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<grid><row y="0">-1 0 9 10 -2 x</row><row y="1">-1 0 9 10 -2 x</row></grid>)"));
    QVGenFormatRow* first = QVGenFormatRow::create();
    QVGenFormatRow* second = QVGenFormatRow::create();
    ASSERT_TRUE(first->fromXML(document.first_child().first_child(), nullptr));
    ASSERT_TRUE(second->fromXML(document.first_child().last_child(), nullptr));
    EXPECT_EQ(texts(first->getCells()), texts(second->getCells()));
    // One entry per token, in the order of the text: -1, 0 and 9 are the same object in both rows,
    // while 10, -2 and x are made anew for each.
    const std::vector<bool> shared = {true, true, true, false, false, false};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Compares pointers, not texts; the texts were found equal just before.
        bool same = first->getCells()->objectAtIndex(i) == second->getCells()->objectAtIndex(i);
        EXPECT_EQ(same, shared[static_cast<std::size_t>(i)]);
    }
}

// The y attribute is read before the text is checked, so it holds 4 even though the read fails.
TEST(QVGenFormatRowTest, EmptyTextFailsAndKeepsY)
{
    engine::AutoreleasePool pool;
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<row y="4"></row>)"));
    QVGenFormatRow* row = QVGenFormatRow::create();
    engine::String* error = nullptr;
    EXPECT_FALSE(row->fromXML(document.first_child(), &error));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->str(), "generic/format/QVGenFormatRow::fromXML: text() empty");
    EXPECT_EQ(row->getY(), 4);
}

// Only the text is required. A row without y is read successfully and keeps -1.
TEST(QVGenFormatRowTest, MissingYStaysMinusOne)
{
    engine::AutoreleasePool pool;
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<row>1 2</row>)"));
    QVGenFormatRow* row = QVGenFormatRow::create();
    ASSERT_TRUE(row->fromXML(document.first_child(), nullptr));
    EXPECT_EQ(row->getY(), -1);
}

// The object added to the source array afterwards does not reach the row, which still has one
// cell, but that cell is the same object in both arrays. A null array gives an empty row.
TEST(QVGenFormatRowTest, CopyConstructorCopiesTheArrayNotTheObjects)
{
    engine::AutoreleasePool pool;
    engine::Array* cells = engine::Array::create();
    cells->addObject(engine::Integer::create(1));
    QVGenFormatRow* row = QVGenFormatRow::create(cells);
    cells->addObject(engine::Integer::create(0));
    ASSERT_EQ(row->getCells()->count(), 1);
    EXPECT_EQ(row->getCells()->objectAtIndex(0), cells->objectAtIndex(0));
    EXPECT_EQ(QVGenFormatRow::create(nullptr)->getCells()->count(), 0);
}

TEST(QVGenFormatRowTest, WritesYAndCellsOfEitherKind)
{
    engine::AutoreleasePool pool;
    engine::Array* cells = engine::Array::create();
    cells->addObject(engine::Integer::create(-1));
    cells->addObject(engine::String::create("7"));
    cells->addObject(engine::Integer::create(0));
    QVGenFormatRow* row = QVGenFormatRow::create(cells);
    row->setY(3);
    pugi::xml_document document;
    EXPECT_TRUE(row->toXML(document.append_child("row")));
    EXPECT_EQ(written(document.first_child()), R"(<row y="3">-1 7 0</row>)");
}

// Digits are read up to the first other character, so 3x gives 3 and x gives 0. Values beyond int
// stop at its limits: 4294967295 gives INT_MAX, where cutting it to 32 bits would give -1, the
// value of an undecided cell.
TEST(QVGenFormatRowTest, CellValuesReadLikeStringToIntegerButSaturate)
{
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"7", 7}, {"-1", -1}, {"+4", 4}, {"x", 0}, {"3x", 3}, {"", 0},
        {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"4294967295", INT_MAX},
    };
    engine::AutoreleasePool pool;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(QVGenFormatRow::cellIntValue(engine::String::create(row.text)), row.value);
    }
    EXPECT_EQ(QVGenFormatRow::cellIntValue(engine::Integer::create(-5)), -5);
    EXPECT_EQ(QVGenFormatRow::cellIntValue(nullptr), 0);
}

} // namespace
