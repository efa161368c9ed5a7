/*
 * Checks how a grid gathers row elements into an array ordered by their y attribute, and how it
 * writes them back. Reading needs the y values to cover 0 to n - 1 once each, in whatever order
 * they come, and an error from a row's own reader is passed on. Writing ignores y and numbers the
 * rows by array position, so code that builds a grid must put its rows in order.
 */
#include "generic/format/QVGenFormatGrid.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "tests/generic/format/FormatTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using format_testing::expectReadFailsWith;
using format_testing::written;

namespace {

// The first cell of each row, which the cases use as the row's label.
std::vector<std::string> labels(const QVGenFormatGrid* grid)
{
    // Works for grids that were read, whose cells are engine::String; at(0) needs a row with at
    // least one cell.
    std::vector<std::string> result;
    for (const auto& row : *grid->getRows())
        result.push_back(
            static_cast<QVGenFormatRow*>(row.get())->getCells()->at<engine::String>(0)->str());
    return result;
}

TEST(QVGenFormatGridTest, InsertsRowsWhereTheirYSays)
{
    // Row 2 may come before rows 0 and 1, so a y past the rows read so far is no error by itself.
    // A grid without rows is valid too.
    struct Case {
        const char* name;
        const char* xml;
        std::vector<std::string> labels;
    } cases[] = {
        {"in order", R"(<g><row y="0">a</row><row y="1">b</row><row y="2">c</row></g>)", {"a", "b", "c"}},
        {"one then zero", R"(<g><row y="1">b</row><row y="0">a</row></g>)", {"a", "b"}},
        {"any order", R"(<g><row y="2">c</row><row y="0">a</row><row y="1">b</row></g>)", {"a", "b", "c"}},
        {"no rows", R"(<g/>)", {}},
        {"other children ignored", R"(<g><note/><row y="0">a</row></g>)", {"a"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        engine::AutoreleasePool pool;
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(row.xml));
        QVGenFormatGrid* grid = QVGenFormatGrid::create();
        engine::String* error = nullptr;
        ASSERT_TRUE(grid->fromXML(document.first_child(), &error));
        EXPECT_EQ(labels(grid), row.labels);
    }
}

TEST(QVGenFormatGridTest, RowNamingNoPositionFails)
{
    // An absent, negative, repeated or too large y shares one message. 0 and 2 without 1 fail
    // because two rows have to be 0 and 1. The huge value is the largest 32-bit int, where y + 1
    // would overflow.
    struct Case {
        const char* name;
        const char* xml;
        const char* error;
    } cases[] = {
        {"missing y", R"(<g><row>a</row></g>)", "generic/format/QVGenFormatGrid::fromXML: row empty"},
        {"negative y", R"(<g><row y="-1">a</row></g>)", "generic/format/QVGenFormatGrid::fromXML: row empty"},
        {"gap", R"(<g><row y="0">a</row><row y="2">c</row></g>)",
         "generic/format/QVGenFormatGrid::fromXML: row empty"},
        {"huge", R"(<g><row y="2147483647">a</row></g>)", "generic/format/QVGenFormatGrid::fromXML: row empty"},
        {"repeated", R"(<g><row y="0">a</row><row y="0">b</row></g>)",
         "generic/format/QVGenFormatGrid::fromXML: row empty"},
        {"row without text", R"(<g><row y="0">a</row><row y="1"/></g>)",
         "generic/format/QVGenFormatRow::fromXML: text() empty"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        engine::AutoreleasePool pool;
        expectReadFailsWith(QVGenFormatGrid::create(), row.xml, row.error);
    }
}

TEST(QVGenFormatGridTest, WritesRowsNumberedFromZeroInArrayOrder)
{
    engine::AutoreleasePool pool;
    QVGenFormatGrid* grid = QVGenFormatGrid::create();
    for (int value : {1, 0}) {
        engine::Array* cells = engine::Array::create();
        // Integer cells can be written as well, although a read yields strings.
        cells->addObject(engine::Integer::create(value));
        cells->addObject(engine::Integer::create(-1));
        QVGenFormatRow* row = QVGenFormatRow::create(cells);
        // Both rows carry the same y, 9, and are still written as 0 and 1.
        row->setY(9);
        grid->getRows()->addObject(row);
    }
    pugi::xml_document document;
    EXPECT_TRUE(grid->toXML(document.append_child("solution")));
    EXPECT_EQ(written(document), R"(<solution><row y="0">1 -1</row><row y="1">0 -1</row></solution>)");
}

} // namespace
