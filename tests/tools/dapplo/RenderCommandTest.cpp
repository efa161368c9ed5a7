/*
 * Runs `dapplo render` inside the test process and judges it by its exit status, its captured
 * output and the pixels of the PNG it writes. The fixture's render() puts the arguments together,
 * runs them through runCommand() and decodes the picture; the tests then sample it with pixelAt(),
 * mostly at cell centres computed from the fixed layout of a 5 by 5 board. Wrong arguments and
 * unreadable files go to runCommand() directly, since there no picture may appear. The test that
 * changes the environment puts it back before its checks.
 */
#include "tools/dapplo/Dapplo.h"
#include "tools/dapplo/Json.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Geometry.h"
#include "engine/render/Image.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// The heart sample (5 by 5) and what the board view makes of it on the
// default 1080 by 1920 surface: fitted across the width below a margin of
// 20, in cells of 208 pixels.
const char* const heart = "samples/heart-5x5.xml";
const char* const heartSave = "samples/saves/heart-5x5-save.xml";
// The cell size follows from the surface: 1080 less two margins of 20 leaves 1040, and 1040 / 5
// columns = 208.
constexpr int margin = 20;
constexpr int cellPixels = 208;
const engine::Color4B painted{0x2B, 0x3A, 0x55, 255};
// The ground of the finished picture. A board still in play shows its blank cells in plain white
// instead, so the two are not interchangeable in a check.
const engine::Color4B unpainted{0xF4, 0xF1, 0xE8, 255};
const engine::Color4B white{255, 255, 255, 255};
const engine::Color4B hintTint{127, 208, 243, 255};
const engine::Color4B hintOutline{0, 151, 217, 255};
// The heart's solution, row by row.
const int heartSolution[5][5] = {
    {0, 1, 0, 1, 0}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {0, 1, 1, 1, 0}, {0, 0, 1, 0, 0},
};

// The starting status of -1 cannot be mistaken for the 0 of a successful run.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// `dapplo <arguments>` in this process, its standard output and error
// captured.
Outcome runCommand(const std::vector<std::string>& arguments)
{
    Outcome outcome;
    // googletest allows one capture of each stream at a time, so calls to runCommand() must not
    // nest, and both captures end before it returns.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    outcome.status = runDapplo(arguments);
    outcome.out = testing::internal::GetCapturedStdout();
    outcome.err = testing::internal::GetCapturedStderr();
    return outcome;
}

// The pixel at (x, y) in view coordinates: from the top-left corner, y down.
engine::Color4B pixelAt(const engine::Image& image, int x, int y)
{
    // Rows are packed without padding, four bytes a pixel, top row first. On a picture 1080 wide,
    // (124, 332) starts at byte (332 * 1080 + 124) * 4 = 1434736. Nothing checks the range, so
    // callers must stay inside the picture.
    const std::uint8_t* p = &image.getData()[(static_cast<std::size_t>(y) * image.getWidth() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Allows 2 levels a channel, alpha included: the painted red 0x2B is 43, so 41 to 45 pass.
bool near(engine::Color4B a, engine::Color4B b)
{
    auto close = [](int x, int y) { return std::abs(x - y) <= 2; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

// None of the colours named above passes: white and the unpainted ground have too much green, the
// painted colour and both hint colours too little red.
bool isRed(engine::Color4B color) { return color.r > 200 && color.g < 60 && color.b < 60; }

// Row 1, column 2 is read at x = 20 + 416 + 104 = 540 and y = 20 + 208 + 104 = 332. This holds for
// the default surface and a board in play; a solved board shrinks and needs its box measured
// first.
engine::Color4B cellCentre(const engine::Image& image, int row, int col)
{
    return pixelAt(image, margin + cellPixels * col + cellPixels / 2, margin + cellPixels * row + cellPixels / 2);
}

// The ranges are half-open, so neighbouring cells share no pixel. A cell has 208 * 208 = 43264
// pixels, and each one that isRed() accepts adds 1.
int redPixelsInCell(const engine::Image& image, int row, int col)
{
    int red = 0;
    for (int y = margin + cellPixels * row; y < margin + cellPixels * (row + 1); ++y)
        for (int x = margin + cellPixels * col; x < margin + cellPixels * (col + 1); ++x)
            red += isRed(pixelAt(image, x, y));
    return red;
}

// The integers of the JSON array under `key` in `line` (the writer's
// compact form, "key":[1,2]); empty when the key is missing.
std::vector<int> intArray(const std::string& line, const std::string& key)
{
    return json::Value::parse(line).value(key, std::vector<int>());
}

// Every file under `root` with its contents, by path relative to it.
std::map<std::string, std::string> treeOf(const std::string& root)
{
    // The map is sorted by path, so two trees compare equal whatever order the iterator visits
    // them in. Directories get a fixed mark, so an added or removed empty directory shows as a
    // difference too.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        files[std::filesystem::relative(entry.path(), root).string()] =
            entry.is_regular_file() ? testing_support::readWholeFile(entry.path().string()) : std::string("<dir>");
    return files;
}

class RenderCommandTest : public testing::Test {
protected:
    // Renders with `options`, expects success, and answers the picture.
    std::optional<engine::Image*> render(std::vector<std::string> options, std::string* line = nullptr)
    {
        std::string png = scratch.path() + "picture.png";
        std::vector<std::string> arguments{"render", "--data-dir", scratch.path(), "--out", png};
        arguments.insert(arguments.end(), options.begin(), options.end());
        Outcome outcome = runCommand(arguments);
        // A fatal ASSERT needs a function that returns void, so a failure is recorded here and
        // then signalled by an empty optional, which callers must test before they dereference it.
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        if (line)
            *line = outcome.out;
        engine::Image* image = engine::Image::create();
        if (outcome.status != 0 || !image->initWithPngFile(png))
            return std::nullopt;
        // A later render in the same test uses the same file name. With the old picture left
        // behind, a run that wrote nothing could pass by reading it.
        std::filesystem::remove(png);
        return image;
    }

    engine::AutoreleasePool pool;
    testing_support::TempDataDir scratch;
    const std::string heartFile = testing_support::sourcePath(heart);
    const std::string heartSaveFile = testing_support::sourcePath(heartSave);
};

} // namespace

TEST_F(RenderCommandTest, SavedBoardShowsPaintedCellsInThePaletteColourAndPrintsItsLine)
{
    std::string line;
    std::optional<engine::Image*> picture = render({"--save", heartSaveFile, heartFile}, &line);
    ASSERT_TRUE(picture);
    engine::Image& image = **picture;
    EXPECT_EQ(image.getWidth(), 1080);
    EXPECT_EQ(image.getHeight(), 1920);
    // The exact text, spaces and newline included: without --hint or --errors the line carries no
    // further fields.
    EXPECT_EQ(line, "{\"render\": \"" + scratch.path() + "picture.png\", \"width\": 1080, \"height\": 1920}\n");

    // Cells without a clue, so that no digit covers the centre.
    struct Cell {
        int row, col;
        engine::Color4B expected;
    };
    // Cells (2, 0) and (3, 2) belong to the solution but are not yet painted in the save.
    // Expecting white there shows that the drawing follows the save, not the solution.
    for (const Cell& cell : {Cell{1, 0, painted}, Cell{1, 2, painted}, Cell{1, 4, painted}, Cell{2, 3, painted},
                             Cell{2, 0, white}, Cell{4, 0, white}, Cell{3, 2, white}}) {
        SCOPED_TRACE(std::to_string(cell.row) + "," + std::to_string(cell.col));
        EXPECT_TRUE(near(cellCentre(image, cell.row, cell.col), cell.expected));
    }
}

TEST_F(RenderCommandTest, SolutionShowsEverySolutionCell)
{
    // The solved board shrinks to its picture: find it as the box of the
    // palette's colours, then read each cell at its centre.
    std::optional<engine::Image*> picture = render({"--solution", "--size", "540x960", heartFile});
    ASSERT_TRUE(picture);
    engine::Image& image = **picture;
    ASSERT_EQ(image.getWidth(), 540);
    ASSERT_EQ(image.getHeight(), 960);
    // The box starts inside out. If no pixel has a palette colour, right stays at -1 and left at
    // 540, and the check after the loop stops the test before any cell is read.
    int left = image.getWidth(), top = image.getHeight(), right = -1, bottom = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (engine::Color4B color = pixelAt(image, x, y); near(color, painted) || near(color, unpainted)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left);
    // The + 1 counts both edge columns: a box from 70 to 469 is 400 wide, so its cells are 80.
    float cellWidth = static_cast<float>(right - left + 1) / 5;
    float cellHeight = static_cast<float>(bottom - top + 1) / 5;
    ASSERT_GE(cellWidth, 4.0f) << "the picture is big enough to read";
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col) {
            SCOPED_TRACE(std::to_string(row) + "," + std::to_string(col));
            // With cells 80 wide, column 2 is read at left + 80 * 2.5 = left + 200, halfway
            // between its edges at 160 and 240.
            engine::Color4B centre = pixelAt(image, left + static_cast<int>(cellWidth * (col + 0.5f)),
                                             top + static_cast<int>(cellHeight * (row + 0.5f)));
            EXPECT_TRUE(near(centre, heartSolution[row][col] ? painted : unpainted));
        }
}

TEST_F(RenderCommandTest, HintHighlightsTheMoveCellsAndPrintsTheMoveAsHintDoes)
{
    Outcome hint = runCommand({"hint", "--data-dir", scratch.path(), "--save", heartSaveFile, heartFile});
    ASSERT_EQ(hint.status, 0) << hint.err;
    ASSERT_FALSE(hint.out.empty());
    // Drops the newline that ends the line. The check for empty output comes first because size()
    // - 1 would wrap around on an empty string.
    std::string move = hint.out.substr(0, hint.out.size() - 1);

    std::string line;
    std::optional<engine::Image*> picture = render({"--hint", "--save", heartSaveFile, heartFile}, &line);
    ASSERT_TRUE(picture);
    // Both sides are compared as parsed values, so a difference in spacing between the two
    // commands does not matter.
    EXPECT_EQ(json::Value::parse(line)["hint"], json::Value::parse(move)) << line;
    std::vector<int> cells = intArray(move, "cells");
    ASSERT_FALSE(cells.empty()) << move;
    for (int cell : cells) {
        SCOPED_TRACE(cell);
        // Cells are numbered row by row: 13 gives row 13 / 5 = 2 and column 13 % 5 = 3.
        engine::Color4B centre = cellCentre(**picture, cell / 5, cell % 5);
        EXPECT_TRUE(near(centre, hintTint) || near(centre, hintOutline));
    }

    // A solved board has no move: the line says so.
    ASSERT_TRUE(render({"--hint", "--solution", heartFile}, &line));
    // The hint object is still there when no move exists, so a reader of the line has to test for
    // category -1, not for a missing key.
    EXPECT_EQ(json::Value::parse(line)["hint"], (json::Value{{"category", -1}})) << line;
}

TEST_F(RenderCommandTest, ErrorsMarkAWrongCellInRed)
{
    // The save paints the bottom-left cell, which the solution leaves
    // unpainted.
    std::string wrongSave = testing_support::fixturePath("tools/heart-one-wrong-save.xml");
    std::string line;
    std::optional<engine::Image*> checked = render({"--errors", "--save", wrongSave, heartFile}, &line);
    ASSERT_TRUE(checked);
    EXPECT_EQ(json::Value::parse(line)["errors"], 1) << line;
    // More than 100 of the cell's 43264 pixels proves a visible mark without fixing its shape.
    EXPECT_GT(redPixelsInCell(**checked, 4, 0), 100);
    EXPECT_EQ(redPixelsInCell(**checked, 1, 0), 0) << "a right cell is not marked";

    // The same save without the option shows that the red comes from --errors and not from the
    // board's ordinary drawing.
    std::optional<engine::Image*> unchecked = render({"--save", wrongSave, heartFile});
    ASSERT_TRUE(unchecked);
    EXPECT_EQ(redPixelsInCell(**unchecked, 4, 0), 0) << "without --errors the wrong cell is not marked";
}

TEST_F(RenderCommandTest, BadArgumentsAndUnreadableFilesGiveTheirLineAndStatusAndDrawNothing)
{
    std::string png = scratch.path() + "never.png";
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string message;
        std::string secondMessage = {}; // a second line, when one is due
    };
    // The sizes 15 and 4097 lie one step outside the allowed 16 to 4096, so they pin both ends of
    // the range.
    const std::vector<Case> cases = {
        // Bad arguments: status 2, and where to read the usage.
        {"no output", {heartFile}, 2, "dapplo render: --out is required", "See 'dapplo render --help'."},
        {"no puzzle", {"--out", png}, 2, "dapplo render: PUZZLE_FILE is required"},
        {"two puzzles", {"--out", png, heartFile, heartFile}, 2,
         "dapplo render: The following argument was not expected: " + heartFile},
        {"unknown option", {"--out", png, "--bogus", heartFile}, 2,
         "dapplo render: The following argument was not expected: --bogus"},
        {"size too small", {"--out", png, "--size", "15x100", heartFile}, 2,
         "dapplo render: --size: expected WxH, 16 to 4096 pixels a side: 15x100"},
        {"size too big", {"--out", png, "--size", "100x4097", heartFile}, 2,
         "dapplo render: --size: expected WxH, 16 to 4096 pixels a side: 100x4097"},
        {"size without height", {"--out", png, "--size", "100x", heartFile}, 2,
         "dapplo render: --size: expected WxH, 16 to 4096 pixels a side: 100x"},
        {"size not a number", {"--out", png, "--size", "1e3x100", heartFile}, 2,
         "dapplo render: --size: expected WxH, 16 to 4096 pixels a side: 1e3x100"},
        // Files that cannot be read or opened: status 1.
        {"missing puzzle", {"--out", png, scratch.path() + "none.xml"}, 1,
         "dapplo render: cannot read " + scratch.path() + "none.xml"},
        {"not XML", {"--out", png, testing_support::fixturePath("format/not-xml.xml")}, 1,
         "dapplo render: not an XML document: " + testing_support::fixturePath("format/not-xml.xml")},
        {"broken puzzle", {"--out", png, testing_support::fixturePath("format/bad-clue.xml")}, 1,
         "W/dapplo: Puzzle CAF XML parse failed: QVDapploFormatData::fromXML: source cell 1,1 holds 12, not -1 to 9",
         "dapplo render: " + testing_support::fixturePath("format/bad-clue.xml") +
             " is not a readable Dapplo puzzle, nothing drawn"},
        {"header naming no directory", {"--out", png, testing_support::fixturePath("app/escaping-header.caf.xml")}, 1,
         "dapplo render: the puzzle's header gives no usable identifier: " +
             testing_support::fixturePath("app/escaping-header.caf.xml")},
        {"data directory is a file", {"--out", png, "--data-dir", heartFile, heartFile}, 1,
         "dapplo render: cannot make a data directory of its own in " + heartFile},
        {"missing save", {"--out", png, "--save", scratch.path() + "none.xml", heartFile}, 1,
         "dapplo render: cannot read save file " + scratch.path() + "none.xml: No such file or directory"},
        {"output not writable", {"--out", scratch.path() + "no/such/dir/x.png", heartFile}, 1,
         "dapplo render: cannot write " + scratch.path() + "no/such/dir/x.png"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> arguments{"render", "--data-dir", scratch.path()};
        // The row's arguments follow the default --data-dir. The row that names a file as data
        // directory relies on this: its message must name the later value.
        arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
        Outcome outcome = runCommand(arguments);
        EXPECT_EQ(outcome.status, row.status);
        // The newline makes the match reach the end of the line, so a message with extra text
        // after it fails. Other lines may stand before or after.
        EXPECT_NE(outcome.err.find(row.message + "\n"), std::string::npos) << outcome.err;
        if (!row.secondMessage.empty()) {
            EXPECT_NE(outcome.err.find(row.secondMessage + "\n"), std::string::npos) << outcome.err;
        }
        EXPECT_EQ(outcome.out, "");
        // The path is shared by the rows and looked at after each one, so the trace names the
        // first row that left a picture there.
        EXPECT_FALSE(std::filesystem::exists(png));
    }
    // Only the render's own data directories were ever made, and all are
    // gone again.
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
        EXPECT_EQ(entry.path().filename().string().find("dapplo-render-"), std::string::npos) << entry.path();
}

TEST_F(RenderCommandTest, NothingIsWrittenIntoThePlayersDataDirectory)
{
    // The player's copy of the heart, fully painted by their own save: a
    // render draws from its own files, never from these, and leaves them
    // as they were.
    std::string player = scratch.path() + "player/";
    std::string puzzleDirectory = player + "dapplo/puzzles/dapplos01/dapplos0101/";
    std::filesystem::create_directories(puzzleDirectory);
    testing_support::writeWholeFile(puzzleDirectory + "caf.xml", testing_support::readWholeFile(heartFile));
    testing_support::writeWholeFile(puzzleDirectory + "save.xml", "<not a save/>");
    // Taken after both files are written and before the run, so the comparison afterwards covers
    // names, contents and directories left behind.
    std::map<std::string, std::string> before = treeOf(player);

    std::string png = scratch.path() + "picture.png";
    Outcome outcome = runCommand({"render", "--data-dir", player, "--out", png, heartFile});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(treeOf(player), before);
    // The picture is read by hand here, because render() would pass the scratch path itself as the
    // data directory.
    engine::Image* image = engine::Image::create();
    ASSERT_TRUE(image->initWithPngFile(png));
    EXPECT_TRUE(near(cellCentre(*image, 1, 0), white)) << "the board is fresh, not the player's";

    // Without --data-dir the render's directory is made in the system's
    // temporary directory and removed; the default data directory is
    // never used.
    std::string temporary = scratch.path() + "tmp/";
    std::string xdg = scratch.path() + "xdg/";
    std::filesystem::create_directories(temporary);
    std::filesystem::create_directories(xdg);
    // The value is copied into a string at once, because the pointer from getenv() may not outlive
    // a later setenv(). An empty optional keeps an unset variable apart from an empty one.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    std::optional<std::string> oldTemporary = saved("TMPDIR");
    std::optional<std::string> oldXdg = saved("XDG_DATA_HOME");
    setenv("TMPDIR", temporary.c_str(), 1);
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    // The command runs in this process, so it sees the two variables just set. No --data-dir is
    // given, which leaves the choice of directory to the command.
    outcome = runCommand({"render", "--out", png, heartFile});
    auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    };
    // Both are put back before the checks, because the environment belongs to the whole process
    // and later tests would inherit the changed values.
    restore("TMPDIR", oldTemporary);
    restore("XDG_DATA_HOME", oldXdg);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // treeOf() lists directories too, so an empty result means that the render's own directory is
    // gone, not just the files in it.
    EXPECT_TRUE(treeOf(temporary).empty());
    EXPECT_TRUE(treeOf(xdg).empty());
}

TEST_F(RenderCommandTest, HelpNamesTheCommandAndSaysWhatABrokenPuzzleDraws)
{
    // Asking for help counts as success: status 0 with the text on standard output, whereas the
    // failing runs above leave standard output empty.
    Outcome help = runCommand({"render", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--out FILE.png"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("(a broken puzzle file), draws nothing"), std::string::npos) << help.out;
}
