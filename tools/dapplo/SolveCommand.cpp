// dapplo solve: lets the assistant play the puzzle from the board as the save
// leaves it, one hinted move after another, committed as a tap on the shown
// hint would commit it. One JSON line per move, then a summary; the exit
// status is 0 when the puzzle got solved and 2 when the assistant got stuck.
// Nothing is written: the document never sees a closing notification.

#include "family/model/QVDapploModelBoard.h"
#include "family/solver/NextMoveData.h"
#include "generic/model/QVGenPuzzle.h"
#include "tools/dapplo/AssistantLoop.h"
#include "tools/dapplo/Command.h"
#include "tools/dapplo/Json.h"

#include <cstdio>
#include <string>

namespace {

int runSolve(int argc, char** argv)
{
    HostOptions options;
    CommandLine commandLine;
    options.addTo(commandLine);
    bool parsed = commandLine.parse(argc, argv);
    if (!parsed || commandLine.positional().size() != 1) {
        std::fprintf(stderr,
                     "dapplo solve: %s\nusage: dapplo solve [--data-dir DIR] [--family NAME] [--save SAVE] "
                     "PUZZLE_FILE\n",
                     !parsed ? commandLine.error().c_str() : "give one puzzle file");
        return 2;
    }
    DesktopHost desktop(options);
    QVDapploModelBoard* board = assistant_loop::openDapploBoard("solve", commandLine.positional()[0], options);
    if (!board)
        return 1;
    assistant_loop::SolveResult result = assistant_loop::solve(*board, [](const NextMoveData& move) {
        std::printf("%s\n", assistant_loop::moveJson(&move).c_str());
    });
    json::Object categories;
    for (const auto& [category, count] : result.categories)
        categories.integer(std::to_string(category), count);
    json::Object summary;
    summary.boolean("solved", result.solved);
    summary.integer("moves", result.moves);
    summary.integer("undecided", result.undecided);
    summary.raw("categories", categories.str());
    std::printf("%s\n", summary.str().c_str());
    std::fflush(stdout);
    QVGenPuzzle::releaseMainPuzzle();
    return result.solved ? 0 : 2;
}

} // namespace

DAPPLO_COMMAND(solve,
               "solve [--data-dir DIR] [--family NAME] [--save SAVE] PUZZLE_FILE : let the assistant play, one JSON "
               "line per move and a summary; exit 0 when solved, 2 when stuck",
               runSolve);
