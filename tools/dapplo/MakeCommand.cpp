// dapplo make: the puzzle generator of family/generator on the command line.
// This file only reads the options, reports progress and prints; the
// generator is a pure function of the options, so a batch of seeds can be
// split over any number of machines.

#include "engine/base/FileUtils.h"
#include "family/generator/PuzzleDocument.h"
#include "family/generator/PuzzleGenerator.h"
#include "family/generator/PuzzleIdentity.h"
#include "engine/base/String.h"
#include "family/generator/DifficultyLevel.h"
#include "generic/format/QVGenFormatDifficulty.h"
#include "host/Log.h"
#include "tools/dapplo/Command.h"
#include "tools/dapplo/DesktopHost.h"
#include "tools/dapplo/MakerOptions.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstring>
#include <strings.h>
#include <cstdio>
#include <string>

namespace {

using namespace puzzle_generator;

constexpr int maxSide = 200;

struct MakeOptions {
    int width = 0;
    int height = 0;
    bool seedGiven = false;
    std::uint64_t seed = 0;
    std::uint64_t firstSeed = 1;
    std::int64_t count = 0;
    double keep = 0;
    std::int64_t difficulty = 0;
    std::string image;
    std::int64_t threshold = -1;
    std::string out;
};

bool parseSize(const std::string& text, int& width, int& height)
{
    int consumed = 0;
    if (text.size() > 9 || std::sscanf(text.c_str(), "%3dx%3d%n", &width, &height, &consumed) != 2)
        return false;
    return consumed == static_cast<int>(text.size()) && width >= 1 && height >= 1 && width <= maxSide &&
           height <= maxSide;
}

// A level by number or by the name `dapplo info` prints ("Medium plus").
bool parseLevel(const std::string& text, std::int64_t& level)
{
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '7') {
        level = text[0] - '0';
        return true;
    }
    engine::AutoreleasePool pool;
    engine::Array* names = QVGenFormatDifficulty::getNames();
    for (int value = QVGenFormatDifficulty::getMinValue(); value <= QVGenFormatDifficulty::getMaxValue(); ++value) {
        auto* name = names->at<engine::String>(value);
        if (name && strcasecmp(name->getCString(), text.c_str()) == 0) {
            level = value;
            return true;
        }
    }
    return false;
}

class ProgressLine {
public:
    explicit ProgressLine(bool wanted) : wanted_(wanted), start_(std::chrono::steady_clock::now()) {}
    void show(const GeneratorProgress& progress, std::uint64_t seed)
    {
        if (!wanted_)
            return;
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        std::fprintf(stderr, "\r\033[Kdapplo make: seed %llu, attempt %d: %d trials, %d clues removed, %d left, %.1f s",
                     static_cast<unsigned long long>(seed), progress.attempt, progress.trials, progress.removed,
                     progress.clues, seconds);
        std::fflush(stderr);
        shown_ = true;
    }
    void clear()
    {
        if (shown_)
            std::fprintf(stderr, "\r\033[K");
        shown_ = false;
    }

private:
    bool wanted_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_;
};

nlohmann::ordered_json summaryOf(const GeneratorResult& result, std::uint64_t seed, const std::string& file,
                                 double seconds)
{
    const GeneratedPuzzle& puzzle = result.puzzle;
    int cells = puzzle.width * puzzle.height;
    nlohmann::ordered_json categories = nlohmann::ordered_json::object();
    for (const auto& [category, count] : result.solve.categories)
        categories[std::to_string(category)] = count;
    nlohmann::ordered_json line;
    if (!file.empty())
        line["file"] = file;
    line["identifier"] = "dapplog" + puzzle.serialNumber;
    line["guid"] = puzzle.guid;
    line["seed"] = seed;
    line["width"] = puzzle.width;
    line["height"] = puzzle.height;
    line["clues"] = puzzle.clueCount();
    line["cells"] = cells;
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
    options.progress = [&](const GeneratorProgress& p) { progress.show(p, seed); };
    auto start = std::chrono::steady_clock::now();
    GeneratorResult result = generatePuzzle(options);
    progress.clear();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!result.ok) {
        std::fprintf(stderr, "dapplo make: %dx%d seed %llu: %s\n", make.width, make.height,
                     static_cast<unsigned long long>(seed), result.error.c_str());
        return 1;
    }
    if (file.empty()) {
        std::string text = puzzleDocumentText(result.puzzle);
        std::fwrite(text.data(), 1, text.size(), stdout);
    } else if (!writePuzzleFile(result.puzzle, file)) {
        std::fprintf(stderr, "dapplo make: cannot write %s\n", file.c_str());
        return 1;
    }
    int clues = result.puzzle.clueCount();
    int cells = make.width * make.height;
    std::fprintf(stderr, "dapplo make: %dx%d seed %llu: %d clues of %d cells (%.1f %%), %d moves, difficulty %d (%s)%s%s\n",
                 make.width, make.height, static_cast<unsigned long long>(seed), clues, cells, 100.0 * clues / cells,
                 result.solve.moves, result.level, difficultyName(result.level).c_str(),
                 make.difficulty && result.level != make.difficulty ? ", not the level asked for" : "",
                 result.budgetEnded ? "; the work budget ended the clue removal early" : "");
    if (jsonLine) {
        std::printf("%s\n", summaryOf(result, seed, file, seconds).dump().c_str());
        std::fflush(stdout);
    }
    return 0;
}

int runMake(int argc, char** argv)
{
    MakeOptions make;
    std::string size;
    std::string level;
    CLI::App app{"Makes puzzles the assistant solves from an empty board, each with exactly one solution. The same "
                 "options give the same file, byte for byte when SOURCE_DATE_EPOCH is set.",
                 "dapplo make"};
    app.add_option("--size", size, "grid size WxH, 1 to 200 each")->required()->type_name("WxH");
    CLI::Option* seed = maker_options::addUnsigned(app, "--seed", make.seed, "the seed of the puzzle");
    maker_options::addRatio(app, "--keep", make.keep, 0.0, 1.0,
                            "keep at least this share of the cells as clues (default: as few as the logic allows)");
    app.add_option("--difficulty", level,
                   "steer towards a level, 1 to 7 or its name (Ultra easy, Very easy, Easy, Medium, Medium plus, "
                   "Hard, Very hard): 1 allows one-clue moves only; the other levels try up to 12 removal orders "
                   "and pictures of the seed and keep the one nearest the level")
        ->type_name("LEVEL");
    app.add_option("--from-image", make.image, "make the puzzle from a PNG picture, scaled to the grid")
        ->type_name("PICTURE.png");
    CLI::Option* threshold = maker_options::addWholeNumber(
        app, "--threshold", make.threshold, 0, 256,
        "with --from-image: cells darker than this grey level are painted (default: Otsu's method)");
    CLI::Option* count = maker_options::addWholeNumber(app, "--count", make.count, 1, 1000000,
                                                       "make this many puzzles, seeds --first-seed onwards, into the "
                                                       "directory --out, one JSON line each");
    CLI::Option* firstSeed = maker_options::addUnsigned(app, "--first-seed", make.firstSeed,
                                                        "with --count: the first seed (default 1)");
    app.add_option("--out", make.out, "the puzzle file (default: standard output); with --count, a directory")
        ->type_name("FILE");
    seed->excludes(count);
    firstSeed->needs(count);
    int status = maker_options::parse(app, "make", argc, argv);
    if (status >= 0)
        return status;
    auto usage = [](const std::string& problem) {
        std::fprintf(stderr, "dapplo make: %s\n(dapplo make --help: the options)\n", problem.c_str());
        return 2;
    };
    if (!parseSize(size, make.width, make.height))
        return usage("--size wants WxH, each from 1 to " + std::to_string(maxSide) + ", not \"" + size + "\"");
    if (!level.empty() && !parseLevel(level, make.difficulty))
        return usage("--difficulty wants a level from 1 to 7 or its name, not \"" + level + "\"");
    if (!*seed && !*count)
        return usage("--seed N is needed (or --count N for a batch)");
    if (*count && make.out.empty())
        return usage("--count needs --out DIRECTORY");
    if (*threshold && make.image.empty())
        return usage("--threshold goes with --from-image");
    if (*count && make.firstSeed > UINT64_MAX - static_cast<std::uint64_t>(make.count - 1))
        return usage("--first-seed plus --count runs past the largest seed");
    CreationTime created = creationTime();
    if (!created.ok)
        return usage(created.error);

    std::string imageBytes;
    ImagePicture picture;
    if (!make.image.empty()) {
        std::optional<std::string> bytes = engine::FileUtils::shared().readFile(make.image);
        if (!bytes) {
            std::fprintf(stderr, "dapplo make: cannot read %s\n", make.image.c_str());
            return 1;
        }
        imageBytes = std::move(*bytes);
        // Before the desktop host exists, whose log would print the
        // decoder's complaint as a line of its own: it goes into ours.
        std::string decoder;
        host::setLogSink([&](host::LogPriority, std::string_view, std::string_view message) {
            decoder = std::string(message);
        });
        picture = pictureFromPng(imageBytes, make.width, make.height, static_cast<int>(make.threshold));
        host::setLogSink(nullptr);
        if (!picture.ok) {
            std::fprintf(stderr, "dapplo make: %s: %s%s%s%s\n", make.image.c_str(), picture.error.c_str(),
                         decoder.empty() ? "" : " (", decoder.c_str(), decoder.empty() ? "" : ")");
            return 1;
        }
    }
    HostOptions hostOptions;
    DesktopHost desktop(hostOptions);
    const ImagePicture* image = make.image.empty() ? nullptr : &picture;
    if (!*count)
        return makeOne(make, make.seed, image, imageBytes, created.seconds, make.out, !make.out.empty());

    if (!engine::FileUtils::shared().createDirectories(make.out)) {
        std::fprintf(stderr, "dapplo make: cannot create the directory %s\n", make.out.c_str());
        return 1;
    }
    int failed = 0;
    for (std::int64_t i = 0; i < make.count; ++i) {
        std::uint64_t s = make.firstSeed + static_cast<std::uint64_t>(i);
        std::string file = make.out + "/" + size + "-" + std::to_string(s) + ".xml";
        if (makeOne(make, s, image, imageBytes, created.seconds, file, true) != 0)
            ++failed;
    }
    return failed ? 1 : 0;
}

} // namespace

DAPPLO_COMMAND(make,
               "make --size WxH --seed N [--keep RATIO] [--difficulty LEVEL] [--from-image PICTURE.png [--threshold T]] "
               "[--out FILE] | make --size WxH --count N [--first-seed S] --out DIR : make puzzles the assistant "
               "solves from an empty board, each with one solution (make --help: the options)",
               runMake);
