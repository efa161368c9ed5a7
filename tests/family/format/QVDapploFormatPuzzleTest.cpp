/*
 * Reads puzzle XML through QVDapploFormatPuzzle and checks both outcomes: good files fill the
 * header, palette and two grids, and broken ones return false with an exact message. readPuzzle
 * loads a file, hands its root element to fromXML and turns the result into plain C++ values,
 * while rowValues flattens one grid row so it can be compared with a vector. Files come from the
 * test fixtures and from the samples folder. The last test skips the puzzle and reads small data
 * fragments directly. Each test opens an autorelease pool before it creates engine objects.
 */
#include "family/format/QVDapploFormatPuzzle.h"

#include "engine/base/AutoreleasePool.h"
#include "tests/generic/format/FormatTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using format_testing::expectReadFailsWith;
using testing_support::fixturePath;
using testing_support::readWholeFile;
using testing_support::sourcePath;

struct Read {
    bool ok = false;
    std::string error;
};

Read readPuzzle(QVDapploFormatPuzzle* puzzle, const std::string& path)
{
    std::string text = readWholeFile(path);
    pugi::xml_document document;
    document.load_buffer(text.data(), text.size());
    engine::String* error = nullptr;
    Read read;
    read.ok = puzzle->fromXML(document.document_element(), &error);
    // A null error pointer means no message was set and becomes empty text. Otherwise the message
    // is copied, so a Read does not depend on the life of the engine string.
    read.error = error ? error->str() : "";
    return read;
}

// Rows are addressed by position from 0, so y = 1 of a 3 by 3 grid is its middle row. The row is
// fetched without a bounds check here, so y must be a row the grid has.
std::vector<int> rowValues(const QVGenFormatGrid* grid, int y)
{
    std::vector<int> values;
    for (const auto& cell : *grid->getRows()->at<QVGenFormatRow>(y)->getCells())
        values.push_back(QVGenFormatRow::cellIntValue(cell.get()));
    return values;
}

TEST(QVDapploFormatPuzzleTest, ReadsAWholePuzzleFile)
{
    engine::AutoreleasePool pool;
    QVDapploFormatPuzzle* puzzle = QVDapploFormatPuzzle::create();
    Read read = readPuzzle(puzzle, fixturePath("format/good-3x3.xml"));
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(puzzle->getHeader()->getCode()->getFamily()->str(), "abc");
    EXPECT_EQ(puzzle->getHeader()->getDifficultyName()->str(), "Medium plus");
    // The cast is needed because the palette and grids are reached through the derived data type.
    // The assertion after it ends the test before a failed cast could be dereferenced.
    auto* data = dynamic_cast<QVDapploFormatData*>(puzzle->getData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getDimensions()->getWidth(), 3);
    EXPECT_EQ(data->getDimensions()->getHeight(), 3);
    EXPECT_EQ(data->getPalette()->getColors()->count(), 2);
    EXPECT_EQ(rowValues(data->getSource(), 1), (std::vector<int>{-1, 5, -1}));
    EXPECT_EQ(rowValues(data->getSolution(), 2), (std::vector<int>{0, 1, 1}));
}

TEST(QVDapploFormatPuzzleTest, BundledSamplesRead)
{
    for (const char* name : {"heart-5x5.xml", "boat-8x8.xml", "tree-10x10.xml"}) {
        SCOPED_TRACE(name);
        engine::AutoreleasePool pool;
        QVDapploFormatPuzzle* puzzle = QVDapploFormatPuzzle::create();
        Read read = readPuzzle(puzzle, sourcePath(std::string("samples/") + name));
        // A non-fatal check, so one unreadable sample does not hide the result of the samples
        // after it.
        EXPECT_TRUE(read.ok) << read.error;
    }
}

// Each message is compared whole, so the class prefix, the numbers and the cell position are part
// of what fromXML must keep. In short-grid.xml, for example, the dimensions say height 3 but the
// source has 2 rows, and both numbers appear in the text.
TEST(QVDapploFormatPuzzleTest, BrokenFilesFailWithTheirText)
{
    struct Case {
        const char* file;
        const char* error;
    } cases[] = {
        // Missing parts.
        {"no-data.xml", "QVDapploFormatPuzzle::fromXML: data empty"},
        {"no-format-version.xml", "generic/format/QVGenFormatVersion::fromXML: major empty"},
        // Present but unusable.
        {"palette-count.xml", "generic/format/QVGenFormatPalette::fromXML: 2 colors for size 3"},
        {"row-gap.xml", "generic/format/QVGenFormatGrid::fromXML: row empty"},
        {"too-wide.xml", "generic/format/QVGenFormatDimensions::fromXML: width 2000 outside 1..1024"},
        {"short-grid.xml", "QVDapploFormatData::fromXML: source has 2 rows for height 3"},
        {"short-row.xml", "QVDapploFormatData::fromXML: solution row 2 has 2 cells for width 3"},
        {"bad-clue.xml", "QVDapploFormatData::fromXML: source cell 1,1 holds 12, not -1 to 9"},
        {"bad-solution.xml", "QVDapploFormatData::fromXML: solution cell 1,1 holds 2, not 0 to 1"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.file);
        engine::AutoreleasePool pool;
        QVDapploFormatPuzzle* puzzle = QVDapploFormatPuzzle::create();
        Read read = readPuzzle(puzzle, fixturePath(std::string("format/") + row.file));
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.error, row.error);
        // The board trusts the size of a record: a failed one has none.
        EXPECT_EQ(puzzle->getData()->getDimensions()->getWidth(), 0);
        // The data and its dimensions are dereferenced without a null check, so a failed puzzle
        // must still hold both objects, even after no-data.xml.
        EXPECT_EQ(puzzle->getData()->getDimensions()->getHeight(), 0);
    }
}

// Each fragment leaves out one part. The grids that are present have no rows although the height
// is 1, yet the expected error names the absent part, so a missing part must be reported ahead of
// a size mismatch. The palette declares size 0 to agree with having no colors.
TEST(QVDapploFormatPuzzleTest, MissingDataPartsAreNamed)
{
    struct Case {
        const char* name;
        const char* data;
        const char* error;
    } cases[] = {
        {"no palette", "<data><source/><solution/><dimensions width='1' height='1'/></data>",
         "QVDapploFormatData::fromXML: palette empty"},
        {"no source", "<data><palette size='0'/><solution/><dimensions width='1' height='1'/></data>",
         "QVDapploFormatData::fromXML: source empty"},
        {"no solution", "<data><palette size='0'/><source/><dimensions width='1' height='1'/></data>",
         "QVDapploFormatData::fromXML: solution empty"},
        {"no dimensions", "<data><palette size='0'/><source/><solution/></data>",
         "generic/format/QVGenFormatData::fromXML: dimensions empty"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        engine::AutoreleasePool pool;
        expectReadFailsWith(QVDapploFormatData::create(), row.data, row.error);
    }
}

} // namespace
