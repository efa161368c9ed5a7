// dapplo solve: lets the assistant play the puzzle from the board as the save
// leaves it, one hinted move after another, committed as a tap on the shown
// hint would commit it. One JSON line per move, then a summary; the exit
// status is 0 when the puzzle got solved and 3 when the assistant got stuck.
// Nothing is written: the document never sees a closing notification.

#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenPuzzle.h"
#include "tools/dapplo/AssistantLoop.h"
#include "tools/dapplo/Command.h"
#include "tools/dapplo/ExitStatus.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct SolveRequest {
    HostOptions options;
    std::string file;
};

int runSolve(const SolveRequest& request)
{
    if (std::string error = request.options.saveError(); !error.empty())
        return commandFailed("solve", error);
    DesktopHost desktop(request.options);
    QVGenModelBoard* board = assistant_loop::openBoard("solve", request.file, request.options);
    if (!board)
        return exitFailed;
    assistant_loop::SolveResult result = assistant_loop::solve(
        *board, [](const json::Value& move) { std::printf("%s\n", json::line(move).c_str()); });
    json::Value categories = json::Value::object();
    for (const auto& [category, count] : result.categories)
        categories[std::to_string(category)] = count;
    json::Value summary;
    summary["solved"] = result.solved;
    summary["moves"] = result.moves;
    summary["undecided"] = result.undecided;
    summary["categories"] = categories;
    std::printf("%s\n", json::line(summary).c_str());
    std::fflush(stdout);
    QVGenPuzzle::releaseMainPuzzle();
    return result.solved ? exitDone : exitStuck;
}

CommandAction defineSolve(CLI::App& command)
{
    auto request = std::make_shared<SolveRequest>();
    request->options.addTo(command);
    command.add_option("PUZZLE_FILE", request->file, "The puzzle file")->required();
    command.footer(std::string("Prints one JSON line per move, then a summary {\"solved\": ...}.\n"
                               "Exit 0 when the puzzle got solved, 3 when the assistant is stuck.\n\n") +
                   exitStatusHelp);
    return [request] { return runSolve(*request); };
}

} // namespace

DAPPLO_COMMAND(solve, "Let the assistant play: a JSON line a move, a summary", defineSolve);
