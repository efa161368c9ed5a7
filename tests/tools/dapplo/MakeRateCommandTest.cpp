// dapplo make and dapplo rate as a user runs them: options, files, exit
// statuses and the JSON they print.

#include "tools/dapplo/Dapplo.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::readWholeFile;
using testing_support::TempDataDir;
using testing_support::writeWholeFile;

// What one command left behind. The status starts at -1, which no test here expects.
struct CommandRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the command inside the test process, with both output streams captured. Each capture must
// be ended before the next run starts one, so calls cannot be nested.
CommandRun dapplo(const std::vector<std::string>& arguments)
{
    CommandRun run;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    run.status = runDapplo(arguments);
    run.out = testing::internal::GetCapturedStdout();
    run.err = testing::internal::GetCapturedStderr();
    return run;
}

// Also a check of the format: a line that is not JSON makes parse throw, which fails the test.
// Empty text gives no lines.
std::vector<nlohmann::json> jsonLines(const std::string& text)
{
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// A puzzle file of the given grids, rows separated by '/'.
std::string puzzleText(int width, int height, const std::string& clues, const std::string& solution)
{
    // Numbers the rows from 0 and copies their text as it is: "0 1/1 0" becomes row 0 with "0 1"
    // and row 1 with "1 0".
    auto rows = [](const std::string& grid) {
        std::string xml;
        std::istringstream in(grid);
        std::string row;
        for (int y = 0; std::getline(in, row, '/'); ++y)
            xml += "<row y=\"" + std::to_string(y) + "\">" + row + "</row>";
        return xml;
    };
    // The palette has two colours, so a solution grid may use the ids 0 (white) and 1 (black).
    return "<puzzle><header><formatVersion major=\"1\" minor=\"0\"/><code family=\"dapplo\" variant=\"g\" "
           "model=\"std\"/></header><data><palette size=\"2\"><color id=\"0\" rgb=\"FFFFFF\"/><color id=\"1\" "
           "rgb=\"000000\"/></palette><source>" +
           rows(clues) + "</source><solution>" + rows(solution) + "</solution><dimensions width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"/></data></puzzle>";
}

class MakeRateCommandTest : public testing::Test {
protected:
    // The creation date goes into the puzzle file. A fixed one lets files from separate runs be
    // compared byte for byte.
    void SetUp() override { setenv("SOURCE_DATE_EPOCH", "1700000000", 1); }
    void TearDown() override { unsetenv("SOURCE_DATE_EPOCH"); }
    TempDataDir dir_;
    std::string path(const std::string& name) const { return dir_.path() + name; }
};

TEST_F(MakeRateCommandTest, BadNumbersAreRefusedWithExitStatusTwo)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* says;
    };
    // Each row has one thing wrong, and the message must name the option at fault. Besides bad
    // numbers there are bad combinations: a threshold without a picture, a count without an output
    // directory, a seed together with a count. The seed 18446744073709551616 is 2^64, one more
    // than 64 bits hold. The first seed 18446744073709551615 does fit, but three seeds counted
    // from it do not.
    const Case cases[] = {
        {{"make", "--size", "0x5", "--seed", "1"}, "--size"},
        {{"make", "--size", "201x5", "--seed", "1"}, "--size"},
        {{"make", "--size", "-3x5", "--seed", "1"}, "--size"},
        {{"make", "--size", "99999999999x5", "--seed", "1"}, "--size"},
        {{"make", "--size", "5", "--seed", "1"}, "--size"},
        {{"make", "--size", "5x5", "--seed", "-1"}, "--seed"},
        {{"make", "--size", "5x5", "--seed", "18446744073709551616"}, "--seed"},
        {{"make", "--size", "5x5", "--seed", "1e3"}, "--seed"},
        {{"make", "--size", "5x5", "--seed", ""}, "--seed"},
        {{"make", "--size", "5x5"}, "--seed"},
        {{"make", "--size", "5x5", "--seed", "1", "--keep", "1.5"}, "--keep"},
        {{"make", "--size", "5x5", "--seed", "1", "--keep", "-0.1"}, "--keep"},
        {{"make", "--size", "5x5", "--seed", "1", "--keep", "nan"}, "--keep"},
        {{"make", "--size", "5x5", "--seed", "1", "--keep", "inf"}, "--keep"},
        {{"make", "--size", "5x5", "--seed", "1", "--difficulty", "0"}, "--difficulty"},
        {{"make", "--size", "5x5", "--seed", "1", "--difficulty", "8"}, "--difficulty"},
        {{"make", "--size", "5x5", "--seed", "1", "--difficulty", "Impossible"}, "--difficulty"},
        {{"make", "--size", "5x5", "--from-image", "x.png", "--seed", "1", "--threshold", "257"}, "--threshold"},
        {{"make", "--size", "5x5", "--from-image", "x.png", "--seed", "1", "--threshold", "-1"}, "--threshold"},
        {{"make", "--size", "5x5", "--seed", "1", "--threshold", "100"}, "--threshold"},
        {{"make", "--size", "5x5", "--count", "0", "--out", "d"}, "--count"},
        {{"make", "--size", "5x5", "--count", "99999999999999999999", "--out", "d"}, "--count"},
        {{"make", "--size", "5x5", "--count", "3"}, "--count"},
        {{"make", "--size", "5x5", "--count", "3", "--out", "d", "--first-seed", "18446744073709551615"},
         "--first-seed"},
        {{"make", "--size", "5x5", "--seed", "1", "--count", "2", "--out", "d"}, "--seed"},
        {{"make", "--size", "5x5", "--seed", "1", "--bogus"}, "--bogus"},
        {{"rate", "-j", "0", "f.xml"}, "-j"},
        {{"rate", "-j", "-2", "f.xml"}, "-j"},
        {{"rate", "-j", "100000", "f.xml"}, "-j"},
        {{"rate", "--jobs", "two", "f.xml"}, "--jobs"},
        {{"rate"}, "PUZZLE_FILE"},
    };
    for (const Case& row : cases) {
        std::string line;
        for (const std::string& argument : row.arguments)
            line += argument + " ";
        SCOPED_TRACE(line);
        CommandRun run = dapplo(row.arguments);
        // The picture and puzzle files named above are not created here. Status 2 rather than 1
        // shows that the arguments were refused, not that a file failed to open.
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(row.says), std::string::npos) << run.err;
        // Nothing may reach standard output, where a caller would take it for a puzzle or a
        // result.
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(MakeRateCommandTest, ABadSourceDateEpochIsAUsageError)
{
    // Replaces the value from SetUp; TearDown removes it. The options below are valid, so the
    // variable is the one cause of the refusal.
    setenv("SOURCE_DATE_EPOCH", "yesterday", 1);
    CommandRun run = dapplo({"make", "--size", "5x5", "--seed", "1"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("SOURCE_DATE_EPOCH"), std::string::npos);
}

TEST_F(MakeRateCommandTest, HelpIsPrintedWithStatusZero)
{
    for (const char* command : {"make", "rate"}) {
        CommandRun run = dapplo({command, "--help"});
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("--"), std::string::npos);
    }
}

TEST_F(MakeRateCommandTest, MakeWritesTheSameFileForTheSameOptions)
{
    // The two runs differ in the output name alone, so the name must not find its way into the
    // file.
    CommandRun first = dapplo({"make", "--size", "12x9", "--seed", "4", "--out", path("a.xml")});
    CommandRun second = dapplo({"make", "--size", "12x9", "--seed", "4", "--out", path("b.xml")});
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0);
    EXPECT_EQ(readWholeFile(path("a.xml")), readWholeFile(path("b.xml")));
    // This is the 1700000000 seconds from SetUp, written as UTC.
    EXPECT_NE(readWholeFile(path("a.xml")).find("<creationDate>2023-11-14T22:13:20Z</creationDate>"),
              std::string::npos);
    // With --out, standard output carries the JSON summary. If it were empty, at(0) would throw
    // and fail the test.
    nlohmann::json line = jsonLines(first.out).at(0);
    EXPECT_EQ(line["width"], 12);
    EXPECT_EQ(line["budgetEnded"], false);
    // Standard output without --out: the file itself.
    CommandRun toStdout = dapplo({"make", "--size", "12x9", "--seed", "4"});
    EXPECT_EQ(toStdout.out, readWholeFile(path("a.xml")));
    // The puzzle now takes up standard output, so the summary goes to standard error as plain
    // text.
    EXPECT_NE(toStdout.err.find("dapplo make: 12x9 seed 4: "), std::string::npos) << toStdout.err;
    // --quiet: the summary only when it warns.
    CommandRun quiet = dapplo({"make", "--quiet", "--size", "12x9", "--seed", "4"});
    EXPECT_EQ(quiet.out, toStdout.out);
    EXPECT_EQ(quiet.err, "");
}

TEST_F(MakeRateCommandTest, ABatchWritesOneFilePerSeed)
{
    // With --count, --out names a directory. Three seeds from 10 on are 10, 11 and 12.
    CommandRun run = dapplo({"make", "--size", "8x8", "--count", "3", "--first-seed", "10", "--out", path("batch")});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<nlohmann::json> lines = jsonLines(run.out);
    ASSERT_EQ(lines.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[static_cast<std::size_t>(i)]["seed"], 10 + i);
        // The name is taken from the summary, so the test does not depend on how batch files are
        // named.
        std::string file = lines[static_cast<std::size_t>(i)]["file"];
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }
    // The same puzzle as made alone.
    CommandRun alone = dapplo({"make", "--size", "8x8", "--seed", "11"});
    // lines[1] belongs to seed 11. A puzzle must depend on its own seed and not on those made
    // before it in the batch.
    EXPECT_EQ(alone.out, readWholeFile(lines[1]["file"]));
}

TEST_F(MakeRateCommandTest, BadPicturesFailWithOneLine)
{
    // Three ways to fail: contents that are not a picture, an empty file and, in the loop, a file
    // that is not there.
    writeWholeFile(path("text.png"), "this is not a picture");
    writeWholeFile(path("empty.png"), "");
    for (const std::string& picture : {path("text.png"), path("empty.png"), path("missing.png")}) {
        SCOPED_TRACE(picture);
        CommandRun run = dapplo({"make", "--size", "10x10", "--seed", "1", "--from-image", picture});
        EXPECT_EQ(run.status, 1);
        // One newline means one line of error, and it has to name the picture.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(picture), std::string::npos);
    }
}

TEST_F(MakeRateCommandTest, APuzzleFromAPicture)
{
    {
        // The pool ends with this block, so the image is released before the command runs.
        engine::AutoreleasePool pool;
        // Four bytes a pixel, all 255: opaque white. The loops blacken x 10 to 19 and y 5 to 24
        // and leave the fourth byte, alpha, at 255.
        std::vector<std::uint8_t> pixels(30 * 30 * 4, 255);
        for (int y = 5; y < 25; ++y)
            for (int x = 10; x < 20; ++x)
                for (int k = 0; k < 3; ++k)
                    pixels[static_cast<std::size_t>(4 * (y * 30 + x) + k)] = 0;
        engine::Image* image = engine::Image::create();
        ASSERT_TRUE(image->initWithRawData(std::move(pixels), 30, 30, false));
        ASSERT_TRUE(image->saveToPngFile(path("bar.png")));
    }
    CommandRun run = dapplo({"make", "--size", "6x6", "--seed", "1", "--from-image", path("bar.png"), "--out",
                      path("bar.xml")});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string file = readWholeFile(path("bar.xml"));
    // 30 pixels over 6 cells is 5 pixels a cell, so the bar covers columns 2 and 3 and rows 1 to
    // 4. Row 2 crosses it, and dark cells get id 1.
    EXPECT_NE(file.find("<row y=\"2\">0 0 1 1 0 0</row>"), std::string::npos) << file;
    EXPECT_NE(file.find("rgb=\"000000\""), std::string::npos);
    EXPECT_NE(file.find("rgb=\"FFFFFF\""), std::string::npos);
}

TEST_F(MakeRateCommandTest, RateTellsGoodBrokenUnsolvableAndNonUniqueFiles)
{
    ASSERT_EQ(dapplo({"make", "--size", "10x10", "--seed", "2", "--out", path("good.xml")}).status, 0);
    // The header lacks the code element, and the error expected below names QVGenFormatCode for
    // it.
    writeWholeFile(path("broken.xml"), "<puzzle><header><formatVersion major=\"1\" minor=\"0\"/></header></puzzle>");
    // A clue 5 on a board of one cell: no filling fits.
    writeWholeFile(path("unsolvable.xml"), puzzleText(1, 1, "5", "0"));
    // Ends 1 and 1 of three cells: the middle, or both ends.
    writeWholeFile(path("twice.xml"), puzzleText(3, 1, "1 -1 1", "0 1 0"));
    // One file of each kind. The checks below go by position, so a file added here moves their
    // indexes and the summary's counts.
    std::vector<std::string> files = {path("good.xml"), path("broken.xml"), path("unsolvable.xml"),
                                      path("twice.xml"), path("missing.xml")};
    // Three jobs may finish in another order than they started; the lines must still follow the
    // order of the arguments.
    for (const char* jobs : {"1", "3"}) {
        SCOPED_TRACE(std::string("-j ") + jobs);
        std::vector<std::string> arguments = {"rate", "-j", jobs};
        arguments.insert(arguments.end(), files.begin(), files.end());
        CommandRun run = dapplo(arguments);
        // The status is 1 although the good file was rated: the unreadable files make the run
        // fail, but do not stop it.
        EXPECT_EQ(run.status, 1);
        std::vector<nlohmann::json> lines = jsonLines(run.out);
        // Five lines for the files and one for the summary.
        ASSERT_EQ(lines.size(), 6u) << run.out;
        for (std::size_t i = 0; i < files.size(); ++i)
            EXPECT_EQ(lines[i]["file"], files[i]);
        EXPECT_EQ(lines[0]["solved"], true);
        EXPECT_EQ(lines[0]["unique"], true);
        EXPECT_EQ(lines[0]["solutionMatches"], true);
        EXPECT_EQ(lines[0]["cells"], 100);
        EXPECT_GE(lines[0]["difficulty"].get<int>(), 1);
        EXPECT_NE(lines[1]["error"].get<std::string>().find("QVGenFormatCode"), std::string::npos);
        EXPECT_EQ(lines[2]["solved"], false);
        EXPECT_EQ(lines[2]["solutions"], 0);
        EXPECT_EQ(lines[3]["solved"], false);
        EXPECT_EQ(lines[3]["unique"], false);
        // A clue of -1 is an empty clue. The first clue covers cells 0 and 1, the last covers
        // cells 1 and 2, and each wants one filled: 0 1 0 and 1 0 1 both fit.
        EXPECT_EQ(lines[3]["solutions"], 2);
        // A missing file gets a line of its own like the others.
        EXPECT_TRUE(lines[4].contains("error"));
        const nlohmann::json& summary = lines[5]["summary"];
        EXPECT_EQ(summary["files"], 5);
        // broken.xml and missing.xml.
        EXPECT_EQ(summary["unreadable"], 2);
        // The groups overlap. unsolvable.xml with no solution and twice.xml with two are both
        // unsolved and both lack a single solution, so each is counted here and again under
        // nonUnique.
        EXPECT_EQ(summary["unsolvable"], 2);
        EXPECT_EQ(summary["nonUnique"], 2);
    }
}

TEST_F(MakeRateCommandTest, RateWritesATable)
{
    writeWholeFile(path("twice.xml"), puzzleText(3, 1, "1 -1 1", "0 1 0"));
    CommandRun run = dapplo({"rate", "--csv", path("twice.xml")});
    // A puzzle with two solutions is a result, not a failure, so the status stays 0.
    EXPECT_EQ(run.status, 0);
    std::istringstream in(run.out);
    std::string header;
    std::string row;
    std::getline(in, header);
    std::getline(in, row);
    // rfind from position 0 can match at the start alone, so this tests how the line begins.
    EXPECT_EQ(header.rfind("file,error,solved,", 0), 0u);
    // The empty field between the two commas is the error column: the file was read, just not
    // solved.
    EXPECT_EQ(row.rfind(path("twice.xml") + ",,false,", 0), 0u) << row;
    // The summary goes to standard error, which keeps the table free of lines that are not CSV.
    EXPECT_NE(run.err.find("\"summary\""), std::string::npos);
}

} // namespace
