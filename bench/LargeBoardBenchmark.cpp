// Boards up to the largest the puzzle format allows (1024 by 1024), driven
// through the desktop host the way the phone drives the core: each run is a
// fresh `dapplo` process, so what it measures includes the process's own
// start, its peak memory and its exit.
//
//   bench_large_boards [--benchmark_filter=Session/1024]
//
// Per size (128, 256, 512 and 1024 cells a side):
//   Info     `dapplo info`: the puzzle file read, the board model built.
//            Counters: peak_MB (the process's peak resident memory).
//   Session  `dapplo run`, a scripted session: the board opened (the surface
//            created, the puzzle and its board scene loaded), the first frame
//            (the board view builds its nodes), a second frame, leaving the
//            board (another puzzle requested and the surface created again:
//            the board scene is taken down), then the end of the script and
//            the process's exit. Counters: open_s, first_frame_s, frame_s,
//            leave_s, exit_s, peak_MB.
//   Decided  the same session on a board restored from a save in which every
//            cell is decided (painted where the solution paints, marked
//            elsewhere, one cell left open): the most a board view shows.
//   Render   `dapplo render` of the whole board to a PNG, process start to
//            exit. Counters: peak_MB.
// The puzzles are made from the seed LARGE_BOARD_SEED (default: the side),
// so that other boards of each size can be tried.
// Each phase should grow at most linearly with the cells; the iteration
// time is the whole process.

#include "bench/BenchPuzzles.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The puzzles' files and every run's data directory, removed at exit.
class Workspace {
public:
    Workspace()
    {
        std::string pattern = (fs::temp_directory_path() / "dapplo-bench-large-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            root_ = pattern;
    }
    ~Workspace()
    {
        std::error_code ignored;
        if (!root_.empty())
            fs::remove_all(root_, ignored);
    }
    const fs::path& root() const { return root_; }

    // A fresh, empty data directory for one run.
    fs::path dataDirectory()
    {
        fs::path directory = root_ / ("data-" + std::to_string(++runs_));
        fs::create_directories(directory);
        return directory;
    }

private:
    fs::path root_;
    int runs_ = 0;
};

Workspace& workspace()
{
    static Workspace made;
    return made;
}

struct PuzzleFile {
    fs::path path;
    std::string id;
    std::string serial;
    bench_puzzles::Puzzle puzzle;
};

std::uint64_t seedFor(int side)
{
    const char* seed = std::getenv("LARGE_BOARD_SEED");
    return seed && *seed ? std::strtoull(seed, nullptr, 10) : static_cast<std::uint64_t>(side);
}

std::string rowsXml(const std::vector<int>& cells, int width, int height)
{
    std::string xml;
    for (int r = 0; r < height; ++r) {
        xml += "<row y=\"" + std::to_string(r) + "\">";
        for (int c = 0; c < width; ++c) {
            if (c)
                xml += ' ';
            xml += std::to_string(cells[static_cast<std::size_t>(r * width + c)]);
        }
        xml += "</row>\n";
    }
    return xml;
}

// A puzzle file of a side x side board of regions with half its clues, under
// a serial number of its own (the identifier is "dapplos" + serial).
PuzzleFile writePuzzle(int side, const std::string& serial)
{
    bench_puzzles::Puzzle puzzle = bench_puzzles::regionsPuzzle(side, side, seedFor(side), 0.5);
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<puzzle><header>"
                      "<guid>00000065-0000-4000-8000-00000000" +
                      serial + "</guid><serialNumber>" + serial +
                      "</serialNumber><builderVersion>bench 1</builderVersion><creationDate>2026-01-01</creationDate>"
                      "<formatVersion major=\"1\" minor=\"0\"/><code family=\"dapplo\" variant=\"s\" model=\"std\"/>"
                      "<properties><numeric name=\"difficulty\" value=\"3\"/><text name=\"name\">Large</text>"
                      "</properties></header><data><palette size=\"2\"><color id=\"0\" rgb=\"F4F1E8\"/>"
                      "<color id=\"1\" rgb=\"2B3A55\"/></palette><source>\n" +
                      rowsXml(puzzle.clues, side, side) + "</source><solution>\n" +
                      rowsXml(puzzle.solution, side, side) + "</solution><dimensions width=\"" +
                      std::to_string(side) + "\" height=\"" + std::to_string(side) + "\"/></data></puzzle>\n";
    PuzzleFile file{workspace().root() / ("large-" + serial + ".xml"), "dapplos" + serial, serial, puzzle};
    std::ofstream(file.path, std::ios::binary) << xml;
    return file;
}

// A save of the puzzle in the data directory where the puzzle's files go,
// every cell decided as the solution has it (1 painted, 0 marked) but the
// last, left open so that the board is not solved.
void writeDecidedSave(const fs::path& dataDirectory, const PuzzleFile& file)
{
    std::vector<int> cells = file.puzzle.solution;
    cells.back() = -1;
    fs::path directory = dataDirectory / "dapplo" / "puzzles" / file.id.substr(0, file.id.size() - 2) / file.id;
    fs::create_directories(directory);
    std::ofstream(directory / "save.xml", std::ios::binary)
        << "<?xml version=\"1.0\"?>\n<ssavn:save xmlns:ssavn=\"http://dapplo.example/xsd/puzzle/save\"><header>"
           "<time firstSave=\"2026-01-01T00:00:00Z\" lastSave=\"2026-01-01T00:00:00Z\" total=\"0\"/>"
           "<flags solved=\"false\"/><code familyRef=\"dapplo\" variantRef=\"s\" memberRef=\"\" serial=\""
        << file.serial << "\"/></header><data><solution>\n"
        << rowsXml(cells, file.puzzle.width, file.puzzle.height) << "</solution></data></ssavn:save>\n";
}

const PuzzleFile& puzzleOfSide(int side)
{
    // A map: the references handed out stay valid as more are made.
    static std::map<int, PuzzleFile> made;
    if (auto found = made.find(side); found != made.end())
        return found->second;
    char serial[8];
    std::snprintf(serial, sizeof serial, "%04d", side);
    return made.emplace(side, writePuzzle(side, serial)).first->second;
}

// One child process's run: the times (seconds from its start) at which the
// lines containing `marker` came, the time it had ended, its peak memory.
struct ChildRun {
    std::vector<double> markers;
    // The first error the host printed or the core logged, if any.
    std::string error;
    double end = 0;
    double peakMegabytes = 0;
    bool ok = false;
};

ChildRun runDapplo(const std::vector<std::string>& arguments, const std::string& input, const std::string& marker)
{
    ChildRun run;
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0)
        return run;
    Clock::time_point start = Clock::now();
    pid_t pid = fork();
    if (pid < 0)
        return run;
    if (pid == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        if (int null = open("/dev/null", O_WRONLY); null >= 0)
            dup2(null, STDERR_FILENO);
        close(toChild[0]);
        close(toChild[1]);
        close(fromChild[0]);
        close(fromChild[1]);
        std::vector<char*> argv;
        std::string program = DAPPLO_BINARY;
        argv.push_back(program.data());
        std::vector<std::string> copies(arguments);
        for (auto& argument : copies)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    // The script is a few hundred bytes: it fits in the pipe at once.
    if (!input.empty() && write(toChild[1], input.data(), input.size()) < 0)
        std::perror("write");
    close(toChild[1]);

    auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    std::string line;
    char buffer[4096];
    for (ssize_t got; (got = read(fromChild[0], buffer, sizeof buffer)) > 0;) {
        double now = seconds();
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] != '\n') {
                line += buffer[i];
                continue;
            }
            if (!marker.empty() && line.find(marker) != std::string::npos)
                run.markers.push_back(now);
            else if (run.error.empty() &&
                     (line.starts_with("{\"error\"") || line.starts_with("{\"log\": \"E\"")))
                run.error = line;
            line.clear();
        }
    }
    close(fromChild[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.end = seconds();
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

int sideOf(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void BM_Info(benchmark::State& state)
{
    const PuzzleFile& puzzle = puzzleOfSide(sideOf(state));
    for (auto _ : state) {
        ChildRun run =
            runDapplo({"info", "--data-dir", workspace().dataDirectory().string(), puzzle.path.string()}, "", "");
        if (!run.ok)
            state.SkipWithError("dapplo info failed");
        state.SetIterationTime(run.end);
        state.counters["peak_MB"] = run.peakMegabytes;
    }
}

void runSession(benchmark::State& state, bool decided)
{
    const PuzzleFile& puzzle = puzzleOfSide(sideOf(state));
    const PuzzleFile& next = puzzleOfSide(8);
    // A marker after every step: its answer is the step's end.
    const std::string mark = "call nativeIsSolved\n";
    std::string script = "install " + puzzle.path.string() + "\ninstall " + next.path.string() + "\nset-puzzle " +
                         puzzle.id + "\n" + mark + "load\n" + mark + "frame\n" + mark + "frame\n" + mark +
                         "set-puzzle " + next.id + "\nsurface-lost\n" + mark;
    for (auto _ : state) {
        fs::path data = workspace().dataDirectory();
        if (decided)
            writeDecidedSave(data, puzzle);
        ChildRun run = runDapplo({"run", "--data-dir", data.string()}, script, "\"nativeIsSolved\"");
        if (!run.ok || run.markers.size() != 5 || !run.error.empty()) {
            state.SkipWithError(("dapplo run failed: " + run.error).c_str());
            break;
        }
        const std::vector<double>& m = run.markers;
        state.SetIterationTime(run.end);
        state.counters["open_s"] = m[1] - m[0];
        state.counters["first_frame_s"] = m[2] - m[1];
        state.counters["frame_s"] = m[3] - m[2];
        state.counters["leave_s"] = m[4] - m[3];
        state.counters["exit_s"] = run.end - m[4];
        state.counters["peak_MB"] = run.peakMegabytes;
    }
}

void BM_Session(benchmark::State& state) { runSession(state, false); }
void BM_Decided(benchmark::State& state) { runSession(state, true); }

void BM_Render(benchmark::State& state)
{
    const PuzzleFile& puzzle = puzzleOfSide(sideOf(state));
    fs::path out = workspace().root() / "render.png";
    for (auto _ : state) {
        ChildRun run = runDapplo({"render", "--data-dir", workspace().dataDirectory().string(), "--out", out.string(),
                                  puzzle.path.string()},
                                 "", "");
        if (!run.ok)
            state.SkipWithError("dapplo render failed");
        state.SetIterationTime(run.end);
        state.counters["peak_MB"] = run.peakMegabytes;
    }
}

// One iteration each: a run at 1024 by 1024 is a whole process's life.
void sides(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("side")->Arg(128)->Arg(256)->Arg(512)->Arg(1024);
    benchmark->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Info)->Apply(sides);
BENCHMARK(BM_Session)->Apply(sides);
BENCHMARK(BM_Decided)->Apply(sides);
BENCHMARK(BM_Render)->Apply(sides);

} // namespace

BENCHMARK_MAIN();
