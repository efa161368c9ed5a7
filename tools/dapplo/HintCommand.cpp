// dapplo hint: the assistant's next move for a puzzle, from the board as the
// save leaves it and the player's cell given by --select, as one JSON line.

#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenModelPosition.h"
#include "generic/model/QVGenPuzzle.h"
#include "tools/dapplo/AssistantLoop.h"
#include "tools/dapplo/Command.h"
#include "tools/dapplo/ExitStatus.h"
#include "tools/dapplo/NumberOptions.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct HintRequest {
    HostOptions options;
    std::string file;
    CellOption select;
};

int runHint(const HintRequest& request)
{
    // The save option is checked before the desktop host is built, so a bad one ends the command
    // before the puzzle is opened.
    if (std::string error = request.options.saveError(); !error.empty())
        return commandFailed("hint", error);
    // Held in a local to the end of the function, so the board is opened, asked and released while
    // the host still exists.
    DesktopHost desktop(request.options);
    QVGenModelBoard* board = assistant_loop::openBoard("hint", request.file, request.options);
    if (!board)
        return exitFailed;
    // The player's cell has to be in the board before the hint is asked for. The category returned
    // by the next call is dropped, because moveJson takes the board alone and reads the move from
    // there.
    board->setHintUserCell(QVGenModelPosition::create(request.select.row, request.select.col));
    board->getNextMoveHintCategory();
    std::printf("%s\n", json::line(assistant_loop::moveJson(board)).c_str());
    std::fflush(stdout);
    QVGenPuzzle::releaseMainPuzzle();
    return exitDone;
}

CommandAction defineHint(CLI::App& command)
{
    // Shared with the parser's callbacks and the returned action, which run after this function
    // has returned.
    auto request = std::make_shared<HintRequest>();
    request->options.addTo(command);
    command
        .add_option_function<std::string>(
            "--select", [request](const std::string& text) { request->select = *parseCellOption(text); },
            "The player's cell (default 0,0)")
        ->type_name("ROW,COL")
        ->check(CLI::Validator(
            [](std::string& text) {
                // CLI11 runs this check before the option's callback, which is why the callback
                // may dereference the parsed cell without testing it: "3" or "3,x" ends here with
                // the message.
                return parseCellOption(text) ? std::string() : "expected ROW,COL, two 32-bit integers: " + text;
            },
            "", "cell"));
    command.add_option("PUZZLE_FILE", request->file, "The puzzle file")->required();
    command.footer(std::string("Prints the next logical move as one JSON line ({\"category\": -1} when\n"
                               "there is none).\n\n") +
                   exitStatusHelp);
    return [request] { return runHint(*request); };
}

} // namespace

DAPPLO_COMMAND(hint, "The assistant's next move, as one JSON line", defineHint);
