// dapplo hint: the assistant's next move for a puzzle, from the board as the
// save leaves it and the player's cell given by --select, as one JSON line.

#include "family/model/QVDapploModelBoard.h"
#include "generic/model/QVGenModelPosition.h"
#include "generic/model/QVGenPuzzle.h"
#include "tools/dapplo/AssistantLoop.h"
#include "tools/dapplo/Command.h"

#include <cstdio>
#include <string>

namespace {

bool parseCell(const std::string& text, int& row, int& col)
{
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%d,%d%n", &row, &col, &consumed) != 2)
        return false;
    return consumed == static_cast<int>(text.size());
}

int runHint(int argc, char** argv)
{
    HostOptions options;
    std::string select;
    CommandLine commandLine;
    options.addTo(commandLine);
    commandLine.value("--select", &select);
    int row = 0;
    int col = 0;
    bool parsed = commandLine.parse(argc, argv);
    if (!parsed || commandLine.positional().size() != 1 || (!select.empty() && !parseCell(select, row, col))) {
        std::fprintf(stderr,
                     "dapplo hint: %s\nusage: dapplo hint [--data-dir DIR] [--family NAME] [--save SAVE] "
                     "[--select ROW,COL] PUZZLE_FILE\n",
                     !parsed ? commandLine.error().c_str()
                             : commandLine.positional().size() != 1 ? "give one puzzle file"
                                                                    : "--select wants ROW,COL");
        return 2;
    }
    DesktopHost desktop(options);
    QVDapploModelBoard* board = assistant_loop::openDapploBoard("hint", commandLine.positional()[0], options);
    if (!board)
        return 1;
    board->setUserSelectedCell(QVGenModelPosition::create(row, col));
    board->getNextMoveHintCategory();
    std::printf("%s\n", assistant_loop::moveJson(board->getCurrentMoveHintData()).c_str());
    std::fflush(stdout);
    QVGenPuzzle::releaseMainPuzzle();
    return 0;
}

} // namespace

DAPPLO_COMMAND(hint,
               "hint [--data-dir DIR] [--family NAME] [--save SAVE] [--select ROW,COL] PUZZLE_FILE : the next "
               "logical move as JSON ({\"category\": -1} when there is none)",
               runHint);
