// dapplo make: the puzzle generator of family/generator on the command line.
// This file only reads the options, reports progress and prints; the
// generator is a pure function of the options, so a batch of seeds can be
// split over any number of machines.

#include "engine/base/FileUtils.h"
#include "engine/base/String.h"
#include "family/generator/DifficultyLevel.h"
#include "family/generator/PuzzleDocument.h"
#include "family/generator/PuzzleGenerator.h"
#include "family/generator/PuzzleIdentity.h"
#include "generic/format/QVGenFormatDifficulty.h"
#include "host/Log.h"
#include "tools/dapplo/Command.h"
#include "tools/dapplo/DesktopHost.h"
#include "tools/dapplo/ExitStatus.h"
#include "tools/dapplo/Json.h"
#include "tools/dapplo/MakerOptions.h"
#include "tools/dapplo/NumberOptions.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <strings.h>

namespace {

using namespace puzzle_generator;

// Used both for the limit and for its error text. At 200 a side a grid has at most 40000 cells, so
// width times height fits an int with ease.
constexpr int maxSide = 200;

constexpr const char* details =
    "Levels, from the assistant's moves on an empty board (a move's category\n"
    "is the number of clues it combines):\n"
    "  1 Ultra easy   category 1 only\n"
    "  2 Very easy    category 2 at most, in fewer than 1 move of 10\n"
    "  3 Easy         category 2 at most, in 1 move of 10 or more\n"
    "  4 Medium       exactly one move of category 3, none harder\n"
    "  5 Medium plus  two or more moves of category 3, none harder\n"
    "  6 Hard         a move of category 4, none harder\n"
    "  7 Very hard    a move of category 5 or more\n"
    "--difficulty tries up to 12 removal orders and pictures of the seed (40\n"
    "from level 4) and keeps the nearest level; the summary says when it\n"
    "missed. The same options give the same file, byte for byte when\n"
    "SOURCE_DATE_EPOCH is set. A summary line per puzzle goes to standard\n"
    "error, a progress line too when it is a terminal.\n\n";

// Filled in by the option callbacks while the command line is parsed, then only read. The initial
// values stand for options that were not given, so checkTogether and runMake ask CLI11 itself
// whether --count was used.
struct MakeOptions {
    int width = 0;
    int height = 0;
    bool seedGiven = false;
    std::uint64_t seed = 0;
    std::uint64_t firstSeed = 1;
    std::int64_t count = 0;
    double keep = 0;
    // 0 lies outside the levels 1 to 7 and means that no level was asked for.
    std::int64_t difficulty = 0;
    std::string image;
    // -1 lies outside the 0 to 256 that the option accepts, so pictureFromPng can tell a threshold
    // left out from a given one.
    std::int64_t threshold = -1;
    std::string out;
};

// A level by number or by the name `dapplo info` prints ("Medium plus").
bool parseLevel(const std::string& text, std::int64_t& level)
{
    // Only a single digit counts as a number: "4" gives '4' - '0' = 4, while "0", "8" and "04" go
    // on to the name search and fail there unless a level has that name.
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '7') {
        level = text[0] - '0';
        return true;
    }
    engine::AutoreleasePool pool;
    engine::Array* names = QVGenFormatDifficulty::getNames();
    for (int value = QVGenFormatDifficulty::getMinValue(); value <= QVGenFormatDifficulty::getMaxValue(); ++value) {
        // The index in the names array is the level itself. Null entries are skipped and case is
        // ignored, so "medium plus" finds the same level as "Medium plus". Without a match `level`
        // keeps its old value.
        auto* name = names->at<engine::String>(value);
        if (name && strcasecmp(name->getCString(), text.c_str()) == 0) {
            level = value;
            return true;
        }
    }
    return false;
}

// A single line on standard error that is rewritten in place. The clock starts at construction, so
// makeOne builds a new object for each puzzle to have its seconds start from zero.
class ProgressLine {
public:
    explicit ProgressLine(bool wanted) : wanted_(wanted), start_(std::chrono::steady_clock::now()) {}
    void show(const GeneratorProgress& progress, std::uint64_t seed)
    {
        if (!wanted_)
            return;
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        // The carriage return goes back to the start of the line and the escape sequence erases
        // what was there, so a shorter text leaves no tail of a longer one. There is no newline,
        // or the next call could not overwrite it.
        std::fprintf(stderr, "\r\033[Kdapplo make: seed %llu, attempt %d: %d trials, %d clues removed, %d left, %.1f s",
                     static_cast<unsigned long long>(seed), progress.attempt, progress.trials, progress.removed,
                     progress.clues, seconds);
        std::fflush(stderr);
        shown_ = true;
    }
    void clear()
    {
        // Erases only what was really shown, so no escape sequence reaches a log file or pipe when
        // progress is not wanted.
        if (shown_)
            std::fprintf(stderr, "\r\033[K");
        shown_ = false;
    }

private:
    bool wanted_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_;
};

// Builds the JSON record of one finished puzzle. The keys are printed in the order they are added
// here, so moving a line changes the output.
json::Value summaryOf(const GeneratorResult& result, std::uint64_t seed, const std::string& file,
                                 double seconds)
{
    const GeneratedPuzzle& puzzle = result.puzzle;
    int cells = puzzle.width * puzzle.height;
    json::Value categories = json::Value::object();
    // JSON object keys are strings, so a count of 12 moves of category 2 becomes "2": 12.
    for (const auto& [category, count] : result.solve.categories)
        categories[std::to_string(category)] = count;
    json::Value line;
    if (!file.empty())
        line["file"] = file;
    line["identifier"] = "dapplog" + puzzle.serialNumber;
    line["guid"] = puzzle.guid;
    line["seed"] = seed;
    line["width"] = puzzle.width;
    line["height"] = puzzle.height;
    line["clues"] = puzzle.clueCount();
    line["cells"] = cells;
    // The cast keeps the fraction: 150 clues in 400 cells give 0.375, where whole-number division
    // would give 0. An empty grid gives 0.0 instead of a division by zero.
    line["clueRatio"] = cells ? static_cast<double>(puzzle.clueCount()) / cells : 0.0;
    line["difficulty"] = result.level;
    line["difficultyName"] = difficultyName(result.level);
    line["moves"] = result.solve.moves;
    line["categories"] = categories;
    line["attempts"] = result.attempts;
    line["trials"] = result.trials;
    line["budgetEnded"] = result.budgetEnded;
    line["seconds"] = seconds;
    return line;
}

// One puzzle: made, written to `file` (empty: standard output), reported.
int makeOne(const MakeOptions& make, std::uint64_t seed, const ImagePicture* image, const std::string& imageBytes,
            std::int64_t creationTime, const std::string& file, bool jsonLine)
{
    GeneratorOptions options;
    options.width = make.width;
    options.height = make.height;
    options.seed = seed;
    options.keep = make.keep;
    options.difficulty = static_cast<int>(make.difficulty);
    options.image = image;
    options.imageBytes = imageBytes;
    options.creationTime = creationTime;
    ProgressLine progress(maker_options::progressWanted());
    // The callback refers to locals of this function, so neither it nor `options` may be kept
    // beyond this call.
    options.progress = [&](const GeneratorProgress& p) { progress.show(p, seed); };
    // The time covers the generation, not the writing of the file.
    auto start = std::chrono::steady_clock::now();
    GeneratorResult result = generatePuzzle(options);
    // Cleared before anything else goes to standard error, so that the error or the summary below
    // starts on an empty line.
    progress.clear();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!result.ok)
        return commandFailed("make", std::to_string(make.width) + "x" + std::to_string(make.height) + " seed " +
                                         std::to_string(seed) + ": " + result.error);
    // With no file name the document itself goes to standard output. runMake asks for no JSON line
    // in that case, which keeps the two from being mixed in one stream.
    if (file.empty()) {
        std::string text = puzzleDocumentText(result.puzzle);
        std::fwrite(text.data(), 1, text.size(), stdout);
    } else if (!writePuzzleFile(result.puzzle, file)) {
        return commandFailed("make", "cannot write " + file);
    }
    int clues = result.puzzle.clueCount();
    int cells = make.width * make.height;
    // With difficulty 0 this is false whatever level came out. Asked for 4 and given 3, it is
    // true, but the puzzle has been written all the same and the function still returns exitDone.
    bool missed = make.difficulty && result.level != make.difficulty;
    // With --quiet only a summary that warns (a level missed, the budget's
    // end) is printed; a batch of thousands stays silent otherwise.
    if (desktopLogThreshold() < host::LogPriority::Error || missed || result.budgetEnded)
        std::fprintf(stderr,
                     "dapplo make: %dx%d seed %llu: %d clues of %d cells (%.1f %%), %d moves, difficulty %d (%s)%s%s\n",
                     make.width, make.height, static_cast<unsigned long long>(seed), clues, cells,
                     100.0 * clues / cells, result.solve.moves, result.level, difficultyName(result.level).c_str(),
                     missed ? ", not the level asked for" : "",
                     result.budgetEnded ? "; the work budget ended the clue removal early" : "");
    if (jsonLine) {
        std::printf("%s\n", json::line(summaryOf(result, seed, file, seconds)).c_str());
        std::fflush(stdout);
    }
    return exitDone;
}

// Checks that need more than one option, once all are read: a usage error
// of the dispatcher's kind (exit status 2) when they do not fit together.
void checkTogether(const MakeOptions& make, bool seedGiven, bool countGiven, bool thresholdGiven)
{
    // One of the two must be there, and the excludes rule in defineMake refuses both together, so
    // from here on exactly one of them is in use.
    if (!seedGiven && !countGiven)
        throw CLI::ValidationError("--seed N is needed (or --count N for a batch)");
    if (countGiven && make.out.empty())
        throw CLI::ValidationError("--count needs --out DIRECTORY");
    if (thresholdGiven && make.image.empty())
        throw CLI::ValidationError("--threshold goes with --from-image");
    // The last seed is firstSeed + count - 1, and the test is turned round so that it cannot wrap
    // itself: for a count of 3 the largest first seed is UINT64_MAX - 2. countGiven must be tested
    // first, since a count left at 0 would turn count - 1 into UINT64_MAX and refuse every first
    // seed above 0.
    if (countGiven && make.firstSeed > UINT64_MAX - static_cast<std::uint64_t>(make.count - 1))
        throw CLI::ValidationError("--first-seed plus --count runs past the largest seed");
    // Checked here so that a bad creation time is a usage error before any work starts. runMake
    // calls creationTime again for the value.
    if (CreationTime created = creationTime(); !created.ok)
        throw CLI::ValidationError(created.error);
}

int runMake(const MakeOptions& make, bool batch)
{
    // Read once, so every puzzle of a batch carries the same creation time.
    CreationTime created = creationTime();
    std::string imageBytes;
    ImagePicture picture;
    if (!make.image.empty()) {
        std::optional<std::string> bytes = engine::FileUtils::shared().readFile(make.image);
        if (!bytes)
            return commandFailed("make", "cannot read " + make.image);
        imageBytes = std::move(*bytes);
        // Before the desktop host exists, whose log would print the
        // decoder's complaint as a line of its own: it goes into ours.
        std::string decoder;
        // The sink writes into the local `decoder`, so it must be removed before that string goes
        // out of scope. Each message replaces the one before, and the last is added in brackets to
        // the error below.
        host::setLogSink([&](host::LogPriority, std::string_view, std::string_view message) {
            decoder = std::string(message);
        });
        // The picture is decoded and scaled once, and all seeds of a batch share the result.
        picture = pictureFromPng(imageBytes, make.width, make.height, static_cast<int>(make.threshold));
        host::setLogSink(nullptr);
        if (!picture.ok)
            return commandFailed("make", make.image + ": " + picture.error +
                                             (decoder.empty() ? std::string() : " (" + decoder + ")"));
    }
    HostOptions hostOptions;
    DesktopHost desktop(hostOptions);
    const ImagePicture* image = make.image.empty() ? nullptr : &picture;
    // A single puzzle gets its JSON line only when --out names a file, as standard output
    // otherwise holds the puzzle.
    if (!batch)
        return makeOne(make, make.seed, image, imageBytes, created.seconds, make.out, !make.out.empty());

    if (!engine::FileUtils::shared().createDirectories(make.out))
        return commandFailed("make", "cannot create the directory " + make.out);
    int failed = 0;
    for (std::int64_t i = 0; i < make.count; ++i) {
        // Cannot wrap, because checkTogether has already refused such a range. With --size 20x15
        // and --first-seed 7, the third puzzle (i = 2) has seed 9 and goes to 20x15-9.xml in the
        // output directory.
        std::uint64_t s = make.firstSeed + static_cast<std::uint64_t>(i);
        std::string file = make.out + "/" + std::to_string(make.width) + "x" + std::to_string(make.height) + "-" +
                           std::to_string(s) + ".xml";
        // A seed that fails is counted and the batch goes on, so the other files are still made.
        // One failure is enough for the command to end with exitFailed.
        if (makeOne(make, s, image, imageBytes, created.seconds, file, true) != exitDone)
            ++failed;
    }
    return failed ? exitFailed : exitDone;
}

CommandAction defineMake(CLI::App& command)
{
    // The callbacks, the final check and the returned action share this object, which keeps alive
    // the fields that the options below refer to.
    auto make = std::make_shared<MakeOptions>();
    command
        .add_option_function<std::string>(
            "--size",
            [make](const std::string& text) {
                // A missing "x", a side that is not a whole number and a side outside the limits
                // all come back as nothing, so width and height are set together or not at all.
                std::optional<SizeOption> size = parseSizeOption(text, 1, maxSide);
                if (!size)
                    throw CLI::ValidationError("--size wants WxH, each from 1 to " + std::to_string(maxSide) +
                                               ", not \"" + text + "\"");
                make->width = size->width;
                make->height = size->height;
            },
            "Grid size, 1 to 200 a side")
        ->type_name("WxH")
        ->required();
    CLI::Option* seed = maker_options::addUnsigned(command, "--seed", make->seed, "The seed of the puzzle");
    maker_options::addRatio(command, "--keep", make->keep, 0.0, 1.0,
                            "Least share of cells kept as clues, 0 to 1 (default 0)");
    command
        .add_option_function<std::string>(
            "--difficulty",
            [make](const std::string& text) {
                if (!parseLevel(text, make->difficulty))
                    throw CLI::ValidationError("--difficulty wants a level from 1 to 7 or its name, not \"" + text +
                                               "\"");
            },
            "Aim at a level, 1 to 7 or its name (see below)")
        ->type_name("LEVEL");
    command.add_option("--from-image", make->image, "Make it from a PNG picture scaled to the grid")
        ->type_name("PICTURE.png");
    CLI::Option* threshold = maker_options::addWholeNumber(
        command, "--threshold", make->threshold, 0, 256,
        "Paint cells darker than this, 0 to 256 (default Otsu)");
    CLI::Option* count = maker_options::addWholeNumber(
        command, "--count", make->count, 1, 1000000,
        "Make N puzzles (up to 10^6), seeds --first-seed on");
    CLI::Option* firstSeed =
        maker_options::addUnsigned(command, "--first-seed", make->firstSeed, "The first seed of --count (default 1)");
    command.add_option("--out", make->out, "Puzzle file (default: standard output) or directory")
        ->type_name("FILE");
    // --seed names a single puzzle and --count a batch, so they exclude each other, while
    // --first-seed has a meaning only with --count.
    seed->excludes(count);
    firstSeed->needs(count);
    // Runs when parsing is over, so the order of the options on the command line does not matter.
    // The count() calls tell an option that was given from one left at its initial value.
    command.final_callback([make, seed, count, threshold] { checkTogether(*make, seed->count() > 0, count->count() > 0, threshold->count() > 0); });
    command.footer(std::string(details) + exitStatusHelp);
    // The presence of --count decides, not its value: --count 1 is still a batch and takes --out
    // as a directory. The option pointer belongs to `command`, which must therefore still exist
    // when the action runs.
    return [make, count] { return runMake(*make, count->count() > 0); };
}

} // namespace

DAPPLO_COMMAND(make, "Make puzzles with one solution the assistant finds", defineMake);
