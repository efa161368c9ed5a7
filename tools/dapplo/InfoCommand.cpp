// dapplo info: opens each puzzle file through the puzzle document, as the
// phone app would, and prints what it holds as one JSON object per file.
// Read-only: it never posts a closing notification, so nothing is written
// into the data directory.

#include "engine/base/Clock.h"
#include "family/format/QVDapploFormatData.h"
#include "generic/format/QVGenFormatHeader.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenPuzzle.h"
#include "tools/dapplo/Command.h"
#include "tools/dapplo/DesktopHost.h"
#include "tools/dapplo/Json.h"

#include <cstdio>
#include <string>

namespace {

const char* textOrNull(const engine::String* text) { return text ? text->getCString() : nullptr; }

std::string paletteJson(const QVDapploFormatData* data)
{
    json::Array colors;
    if (data) {
        for (const auto& object : *data->getPalette()->getColors()) {
            auto* color = dynamic_cast<QVGenFormatColor*>(object.get());
            if (!color)
                continue;
            char text[8];
            std::snprintf(text, sizeof text, "#%06X", color->getRgb() & 0xFFFFFFu);
            colors.string(text);
        }
    }
    return colors.str();
}

int clueCount(const QVDapploFormatData* data)
{
    int clues = 0;
    if (!data)
        return clues;
    for (const auto& row : *data->getSource()->getRows())
        if (auto* cells = dynamic_cast<QVGenFormatRow*>(row.get()))
            for (const auto& cell : *cells->getCells())
                if (QVGenFormatRow::cellIntValue(cell.get()) >= 0)
                    ++clues;
    return clues;
}

// Opens one file and prints its line; false when its puzzle record failed.
bool describe(const std::string& file, const HostOptions& options)
{
    engine::AutoreleasePool pool;
    QVGenPuzzle* puzzle = openPuzzleDocument(file, options);
    QVGenFormatHeader* header = puzzle->getHeader();
    auto* data = dynamic_cast<QVDapploFormatData*>(puzzle->getData());
    bool read = puzzle->getIsPuzzleRead();

    json::Object line;
    line.string("file", file);
    line.string("id", puzzle->getPuzzleId()->str());
    line.string("family", textOrNull(puzzle->getFamily()));
    line.string("variant", textOrNull(puzzle->getVariant()));
    line.string("model", textOrNull(puzzle->getModel()));
    line.string("serialNumber", textOrNull(puzzle->getSerialNumber()));
    line.string("guid", header ? textOrNull(header->getGuid()) : nullptr);
    line.string("name", header ? textOrNull(header->getName()) : nullptr);
    line.integer("difficulty", header ? header->getDifficulty() : 0);
    line.string("difficultyName", header ? header->getDifficultyName()->str() : std::string());
    // The code is read right after the version, so a code with its family
    // means the version was read whole, even when the data failed later.
    if (header && header->getCode()->getFamily()) {
        QVGenFormatVersion* version = header->getFormatVersion();
        line.string("formatVersion", std::to_string(version->getMajor()) + "." + std::to_string(version->getMinor()));
    } else {
        line.null("formatVersion");
    }
    line.integer("width", data ? data->getDimensions()->getWidth() : 0);
    line.integer("height", data ? data->getDimensions()->getHeight() : 0);
    line.raw("palette", paletteJson(read ? data : nullptr));
    line.integer("clues", read ? clueCount(data) : 0);
    if (!options.save.empty()) {
        line.integer("playTime", puzzle->getPlayTime());
        line.boolean("solved", puzzle->getIsSolved());
        QVGenModelBoard* board = puzzle->getBoard();
        line.integer("filled", board ? board->getFilledCellsCount() : 0);
        line.integer("errors", board ? board->getErrorsInPuzzle() : 0);
        line.boolean("hasUndo", board && board->hasUndo());
        line.boolean("hasRedo", board && board->hasRedo());
    }
    std::printf("%s\n", line.str().c_str());
    std::fflush(stdout);

    QVGenPuzzle::releaseMainPuzzle();
    return read;
}

int runInfo(int argc, char** argv)
{
    HostOptions options;
    CommandLine commandLine;
    options.addTo(commandLine);
    if (!commandLine.parse(argc, argv) || commandLine.positional().empty()) {
        std::fprintf(stderr, "dapplo info: %s\nusage: dapplo info [--data-dir DIR] [--family NAME] [--save SAVE] "
                             "PUZZLE_FILE...\n",
                     commandLine.error().empty() ? "no puzzle file given" : commandLine.error().c_str());
        return 2;
    }
    DesktopHost desktop(options);
    // A clock that stands still while the files are read, so a running play
    // clock reads the saved time exactly.
    engine::ManualClock clock(engine::Clock::now());
    bool allRead = true;
    for (const std::string& file : commandLine.positional())
        allRead = describe(file, options) && allRead;
    return allRead ? 0 : 1;
}

} // namespace

DAPPLO_COMMAND(info, "info [--data-dir DIR] [--family NAME] [--save SAVE] PUZZLE_FILE... : describe puzzle files as JSON",
               runInfo);
