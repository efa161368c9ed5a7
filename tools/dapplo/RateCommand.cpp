// dapplo rate: for each puzzle file, whether the assistant solves it from an
// empty board, its moves per category, the level they give, and whether the
// solution is unique by the exact counter. JSON lines (or a CSV table) in
// the order of the files, then a summary. With -j N the files are rated by
// N worker processes, each sent the next file as soon as it is free, and the
// answers are put back into the files' order.

#include "family/generator/PuzzleRating.h"
#include "family/generator/DifficultyLevel.h"
#include "tools/dapplo/Command.h"
#include "tools/dapplo/DesktopHost.h"
#include "tools/dapplo/ExitStatus.h"
#include "tools/dapplo/Json.h"
#include "tools/dapplo/MakerOptions.h"

#include <CLI/CLI.hpp>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using ordered_json = json::Value;

constexpr const char* details =
    "For each file: whether the assistant solves it from an empty board, its\n"
    "moves per category, the level they give, the time, clues and cells, and\n"
    "whether the solution is unique by an exact counter that shares nothing\n"
    "with the assistant. Output in the files' order, then a summary line. A\n"
    "file that cannot be read gets its error and the others go on (exit\n"
    "status 1). A progress line on standard error when it is a terminal.\n\n";
using namespace puzzle_generator;

// The result has one of two shapes: file and error alone, or file and the full set of ratings.
// Report::add and csvRow tell them apart by whether the keys are present, so a failed line must
// not carry half-filled ratings.
ordered_json rateFile(const std::string& file)
{
    ordered_json line;
    line["file"] = file;
    PuzzleFileRead read = readPuzzleFile(file);
    if (!read.ok) {
        line["error"] = read.error;
        return line;
    }
    const GeneratedPuzzle& puzzle = read.puzzle;
    PuzzleRatingResult rating = ratePuzzle(puzzle);
    ordered_json categories = ordered_json::object();
    for (const auto& [category, count] : rating.solve.categories)
        categories[std::to_string(category)] = count;
    line["solved"] = rating.solve.solved;
    line["moves"] = rating.solve.moves;
    line["categories"] = categories;
    line["hardestCategory"] = rating.solve.hardestCategory;
    line["difficulty"] = rating.level;
    line["difficultyName"] = difficultyName(rating.level);
    line["fileDifficulty"] = puzzle.difficulty;
    line["seconds"] = rating.seconds;
    line["clues"] = puzzle.clueCount();
    line["cells"] = puzzle.width * puzzle.height;
    line["solutions"] = rating.solutions;
    // A negative count means the counter gave up, so uniqueness is unknown and becomes null, which
    // csvRow turns into an empty cell. A count of 1 gives true, and 0 or 2 gives false.
    if (rating.solutions < 0)
        line["unique"] = nullptr;
    else
        line["unique"] = rating.solutions == 1;
    line["solutionMatches"] = rating.solutionMatches;
    return line;
}

// Rates the files whose numbers arrive on `commands`, one per line, and
// answers each with its number and JSON on `answers`. Ends at end of input.
[[noreturn]] void workerMain(const std::vector<std::string>& files, int commands, int answers)
{
    {
        // The host is made after the fork, one for each worker. The inner block ends its life
        // before _exit, which runs no destructors.
        HostOptions options;
        DesktopHost desktop(options);
        std::FILE* in = fdopen(commands, "r");
        std::FILE* out = fdopen(answers, "w");
        char text[64];
        // The parent closing its end of the command pipe makes fgets return null, which is how a
        // worker is told to finish. A line is just a decimal index, so 64 bytes are ample.
        while (in && out && std::fgets(text, sizeof text, in)) {
            std::size_t index = std::strtoull(text, nullptr, 10);
            if (index >= files.size())
                break;
            std::string answer = json::line(rateFile(files[index]));
            std::fprintf(out, "%zu %s\n", index, answer.c_str());
            // The pipe is fully buffered by stdio. Without this flush the answer would stay here
            // while the worker waits for its next index and the parent waits in poll for the
            // answer.
            std::fflush(out);
        }
    }
    std::fflush(nullptr);
    // Leaves without running the exit handlers and static destructors inherited from the parent.
    // Since _exit flushes no stdio buffers either, that is done just before.
    _exit(0);
}

// The parent's view of one child. A pid of -1 means not running, null commands means no more files
// will be sent, and answers of -1 takes it out of the poll. The buffer holds the start of an
// answer whose newline has not arrived, and busyWith the index of the file being rated, or -1.
struct Worker {
    pid_t pid = -1;
    std::FILE* commands = nullptr;
    int answers = -1;
    std::string buffer;
    long busyWith = -1;
};

bool startWorker(Worker& worker, std::vector<Worker>& others, const std::vector<std::string>& files)
{
    int toWorker[2];
    int fromWorker[2];
    if (pipe(toWorker) != 0)
        return false;
    if (pipe(fromWorker) != 0) {
        close(toWorker[0]);
        close(toWorker[1]);
        return false;
    }
    // A fork copies unwritten stdio buffers. The CSV header may still be in one when output goes
    // to a file or pipe, and each worker would print it again at its own flush.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        for (int fd : {toWorker[0], toWorker[1], fromWorker[0], fromWorker[1]})
            close(fd);
        return false;
    }
    if (pid == 0) {
        // The child inherits the parent's ends of the pipes to workers started earlier. Kept open
        // here, they would stop those workers from seeing end of input when the parent closes its
        // own copy. No index has been sent yet, so fclose has nothing to flush.
        for (Worker& other : others) {
            if (other.commands)
                std::fclose(other.commands);
            if (other.answers >= 0)
                close(other.answers);
        }
        close(toWorker[1]);
        close(fromWorker[0]);
        workerMain(files, toWorker[0], fromWorker[1]);
    }
    // The parent must give up the child's ends. While it held the write end of the answers pipe,
    // read could not report end of file after the child exits, and the loop in rateInWorkers
    // relies on that.
    close(toWorker[0]);
    close(fromWorker[1]);
    worker.pid = pid;
    worker.commands = fdopen(toWorker[1], "w");
    worker.answers = fromWorker[0];
    return worker.commands != nullptr;
}

class Progress {
public:
    Progress(bool wanted, std::size_t total) : wanted_(wanted), total_(total), start_(std::chrono::steady_clock::now()) {}
    void show(std::size_t done)
    {
        if (!wanted_)
            return;
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        // With 20 of 50 files done after 10 seconds the rate is 2.0 files/s and 30 / 2 = 15 s are
        // left. Both divisions are guarded, so no time passed or nothing done shows 0.
        double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
        double left = rate > 0 ? static_cast<double>(total_ - done) / rate : 0;
        std::fprintf(stderr, "\r\033[Kdapplo rate: %zu of %zu files, %.1f files/s, %.0f s left", done, total_, rate, left);
        std::fflush(stderr);
    }
    // Wipes the progress line before a result is printed, since both may share one terminal and
    // the result would otherwise continue on the same row.
    void clear()
    {
        if (wanted_)
            std::fprintf(stderr, "\r\033[K");
    }

private:
    bool wanted_;
    std::size_t total_;
    std::chrono::steady_clock::time_point start_;
};

// Quotes only text that needs it, doubling inner quotes: a"b,c becomes "a""b,c", while plain text
// is returned as it is.
std::string csvField(const std::string& text)
{
    if (text.find_first_of(",\"\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string csvRow(const ordered_json& line)
{
    auto field = [&](const char* key) -> std::string {
        // Absent keys and nulls keep their column as an empty cell, so an error row has its file
        // and error followed by 13 empty cells and still lines up with the header.
        if (!line.contains(key) || line[key].is_null())
            return "";
        const ordered_json& value = line[key];
        if (value.is_string())
            return csvField(value.get<std::string>());
        if (value.is_boolean())
            return value.get<bool>() ? "true" : "false";
        // The categories object is packed into one cell, such as "1:3 2:5" for three moves of
        // category 1 and five of category 2. It contains no comma or quote, so it skips csvField.
        if (value.is_object()) {
            std::string text;
            for (const auto& [key, count] : value.items())
                text += (text.empty() ? "" : " ") + key + ":" + count.dump();
            return text;
        }
        return value.dump();
    };
    std::string row;
    for (const char* key : {"file", "error", "solved", "moves", "categories", "hardestCategory", "difficulty",
                            "difficultyName", "fileDifficulty", "seconds", "clues", "cells", "solutions", "unique",
                            "solutionMatches"})
        row += (row.empty() ? "" : ",") + field(key);
    return row;
}

// The names must stay in the same order as the key list in csvRow, as nothing else ties the two
// together.
constexpr const char* csvHeader = "file,error,solved,moves,categories,hardestCategory,difficulty,difficultyName,"
                                  "fileDifficulty,seconds,clues,cells,solutions,unique,solutionMatches";

class Report {
public:
    explicit Report(bool csv) : csv_(csv)
    {
        if (csv_)
            std::printf("%s\n", csvHeader);
    }
    // Lines are printed in the order of the calls, so the caller is responsible for the files'
    // order. An error line counts as a file and as unreadable, then returns early because it has
    // no difficulty, solved or solutions to read.
    void add(const ordered_json& line)
    {
        std::printf("%s\n", csv_ ? csvRow(line).c_str() : json::line(line).c_str());
        std::fflush(stdout);
        ++files_;
        if (line.contains("error")) {
            ++unreadable_;
            return;
        }
        ++levels_[line["difficulty"].get<int>()];
        if (!line["solved"].get<bool>())
            ++unsolvable_;
        // A count given up at the counter's limit says nothing either way.
        int solutions = line["solutions"].get<int>();
        if (solutions < 0)
            ++uncounted_;
        else if (solutions != 1)
            ++nonUnique_;
    }
    // The summary: on standard output as the last JSON line, or on standard
    // error below a CSV table, which then stays a plain table.
    void finish()
    {
        // The map is keyed by number, so levels come out in numeric order, 2 before 10, although
        // their keys are written as strings.
        ordered_json levels = ordered_json::object();
        for (const auto& [level, count] : levels_)
            levels[std::to_string(level)] = count;
        ordered_json summary;
        summary["files"] = files_;
        summary["levels"] = levels;
        summary["unsolvable"] = unsolvable_;
        summary["nonUnique"] = nonUnique_;
        summary["uncounted"] = uncounted_;
        summary["unreadable"] = unreadable_;
        ordered_json line;
        line["summary"] = summary;
        std::fprintf(csv_ ? stderr : stdout, "%s\n", json::line(line).c_str());
        std::fflush(nullptr);
    }
    bool anyUnreadable() const { return unreadable_ > 0; }

private:
    bool csv_;
    int files_ = 0;
    int unsolvable_ = 0;
    int nonUnique_ = 0;
    int uncounted_ = 0;
    int unreadable_ = 0;
    std::map<int, int> levels_;
};

// Has the same shape as a failed rateFile, so a file lost with its worker is reported and counted
// like one that could not be read.
ordered_json errorLine(const std::string& file, const std::string& error)
{
    ordered_json line;
    line["file"] = file;
    line["error"] = error;
    return line;
}

void rateInProcess(const std::vector<std::string>& files, Report& report, Progress& progress)
{
    HostOptions options;
    DesktopHost desktop(options);
    for (std::size_t i = 0; i < files.size(); ++i) {
        ordered_json line = rateFile(files[i]);
        progress.clear();
        report.add(line);
        progress.show(i + 1);
    }
}

// Answers arrive in whatever order the workers finish, so each is stored under its file's index,
// and printed moves on only while the next one is there. If file 2 is done first, it waits until 0
// and 1 have been printed.
void rateInWorkers(const std::vector<std::string>& files, std::size_t jobs, Report& report, Progress& progress)
{
    std::vector<Worker> workers(jobs);
    // A worker that cannot be started is given no files, and the ones that did start share the
    // whole list.
    for (Worker& worker : workers)
        if (!startWorker(worker, workers, files))
            worker.pid = -1;
    std::vector<std::optional<ordered_json>> answers(files.size());
    std::size_t next = 0;
    std::size_t printed = 0;
    // Hands out a single file at a time, so a slow puzzle holds up one worker and not a batch.
    // With no files left it closes the command pipe; the worker then ends, its answers pipe
    // reaches end of file, and retire is called.
    auto dispatch = [&](Worker& worker) {
        if (next < files.size()) {
            worker.busyWith = static_cast<long>(next);
            std::fprintf(worker.commands, "%zu\n", next++);
            std::fflush(worker.commands);
        } else if (worker.commands) {
            std::fclose(worker.commands);
            worker.commands = nullptr;
        }
    };
    // Called once the answers pipe has ended. A worker that finished normally has busyWith at -1,
    // so only one that stopped in the middle of a file leaves an error for it. The command pipe is
    // closed before waitpid, since a worker still waiting for input would not exit.
    auto retire = [&](Worker& worker) {
        if (worker.busyWith >= 0 && !answers[static_cast<std::size_t>(worker.busyWith)])
            answers[static_cast<std::size_t>(worker.busyWith)] =
                errorLine(files[static_cast<std::size_t>(worker.busyWith)], "the worker rating it stopped");
        if (worker.commands)
            std::fclose(worker.commands);
        worker.commands = nullptr;
        if (worker.answers >= 0)
            close(worker.answers);
        worker.answers = -1;
        if (worker.pid > 0)
            waitpid(worker.pid, nullptr, 0);
        worker.pid = -1;
    };
    for (Worker& worker : workers)
        if (worker.pid > 0)
            dispatch(worker);
    for (;;) {
        // Built anew each round because retire takes workers out. The loop ends when no answers
        // pipe is open.
        std::vector<pollfd> polls;
        std::vector<Worker*> polled;
        for (Worker& worker : workers)
            if (worker.answers >= 0) {
                polls.push_back({worker.answers, POLLIN, 0});
                polled.push_back(&worker);
            }
        if (polls.empty())
            break;
        if (poll(polls.data(), polls.size(), -1) < 0)
            continue;
        for (std::size_t p = 0; p < polls.size(); ++p) {
            // A hang-up is handled by reading too: answers still in the pipe come out first, and
            // read returns 0 only once it is drained.
            if (!(polls[p].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            Worker& worker = *polled[p];
            char chunk[65536];
            ssize_t got = read(worker.answers, chunk, sizeof chunk);
            if (got <= 0) {
                retire(worker);
                continue;
            }
            worker.buffer.append(chunk, static_cast<std::size_t>(got));
            std::size_t end;
            // One read may bring part of an answer or more than one line. Complete lines are taken
            // off the front and the rest waits in the buffer for the next read.
            while ((end = worker.buffer.find('\n')) != std::string::npos) {
                std::string text = worker.buffer.substr(0, end);
                worker.buffer.erase(0, end + 1);
                std::size_t space = text.find(' ');
                std::size_t index = std::strtoull(text.c_str(), nullptr, 10);
                if (space == std::string::npos || index >= files.size())
                    continue;
                // Parsing with exceptions turned off yields a discarded value for malformed text,
                // which becomes an error line for that file while the run goes on.
                ordered_json line = ordered_json::parse(text.substr(space + 1), nullptr, false);
                answers[index] = line.is_discarded() ? errorLine(files[index], "the worker's answer was garbled") : line;
                worker.busyWith = -1;
                dispatch(worker);
            }
        }
        // Files whose worker is gone before it started them.
        bool anyWorker = false;
        for (Worker& worker : workers)
            anyWorker = anyWorker || worker.pid > 0;
        // Files not yet handed out when the last worker is gone would leave gaps that stop the
        // printing below, so each gets an error line.
        if (!anyWorker)
            while (next < files.size()) {
                answers[next] = errorLine(files[next], "no worker left to rate it");
                ++next;
            }
        while (printed < files.size() && answers[printed]) {
            progress.clear();
            report.add(*answers[printed]);
            // Frees the line once printed; printed has to advance with it, as an empty slot
            // otherwise means an answer still to come.
            answers[printed].reset();
            ++printed;
            progress.show(printed);
        }
    }
    // If no worker could be started, the loop above ends before its first poll and all files are
    // reported here as not rated.
    while (printed < files.size()) {
        report.add(answers[printed] ? *answers[printed] : errorLine(files[printed], "not rated"));
        ++printed;
    }
}

struct RateOptions {
    std::vector<std::string> files;
    bool csv = false;
    // hardware_concurrency may return 0 when the number of cores is unknown, hence the lower bound
    // of 1.
    std::int64_t jobs = std::max(1u, std::thread::hardware_concurrency());
};

int runRate(const RateOptions& rate)
{
    Report report(rate.csv);
    Progress progress(maker_options::progressWanted(), rate.files.size());
    // More workers than files would have nothing to do: 8 jobs for 3 files make 3 workers. A
    // single one is not worth a fork, so its files are rated in this process.
    std::size_t workers = std::min(static_cast<std::size_t>(rate.jobs), rate.files.size());
    if (workers <= 1)
        rateInProcess(rate.files, report, progress);
    else
        rateInWorkers(rate.files, workers, report, progress);
    progress.clear();
    report.finish();
    // Only error lines make the command fail, including those for files lost with a worker.
    // Unsolvable or ambiguous puzzles are ordinary results and leave the status as done.
    return report.anyUnreadable() ? exitFailed : exitDone;
}

CommandAction defineRate(CLI::App& command)
{
    // CLI11 keeps references to these fields and fills them when the command line is parsed, after
    // this function has returned. The returned action shares ownership, which keeps the options
    // alive until it has run.
    auto rate = std::make_shared<RateOptions>();
    command.add_option("PUZZLE_FILE", rate->files, "Puzzle files")->required();
    command.add_flag("--csv", rate->csv, "A CSV table (the summary goes to standard error)");
    maker_options::addWholeNumber(command, "-j,--jobs", rate->jobs, 1, 1024,
                                  "Worker processes, 1 to 1024 (default: one per core)");
    command.footer(std::string(details) + exitStatusHelp);
    return [rate] { return runRate(*rate); };
}

} // namespace

DAPPLO_COMMAND(rate, "Rate puzzle files: level, uniqueness, JSON lines", defineRate);
