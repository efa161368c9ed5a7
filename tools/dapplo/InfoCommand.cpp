// dapplo info: opens each puzzle file through the puzzle document, as the
// phone app would, and prints what it holds as one JSON object per file.
// Read-only: it never posts a closing notification, so nothing is written
// into the data directory.

#include "engine/base/Clock.h"
#include "generic/format/QVGenFormatData.h"
#include "generic/format/QVGenFormatHeader.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenPuzzle.h"
#include "tools/dapplo/Command.h"
#include "tools/dapplo/DesktopHost.h"
#include "tools/dapplo/ExitStatus.h"
#include "tools/dapplo/Json.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

json::Value textOrNull(const engine::String* text) { return json::textOrNull(text ? text->getCString() : nullptr); }

json::Value paletteJson(const QVGenFormatData* data)
{
    json::Value colors = json::Value::array();
    if (data) {
        for (std::uint32_t rgb : data->getPaletteRgbs()) {
            char text[8];
            std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb));
            colors.push_back(text);
        }
    }
    return colors;
}

// Why `file` cannot be read at all, or empty when it can: a missing or
// unreadable file gets a line with the reason instead of a record of empty
// values.
std::string unreadable(const std::string& file)
{
    std::error_code error;
    if (std::filesystem::is_directory(file, error))
        return "cannot read " + file + ": it is a directory";
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return "cannot read " + file + ": " + std::strerror(errno);
    return std::string();
}

void printLine(const json::Value& line)
{
    std::printf("%s\n", json::line(line).c_str());
    std::fflush(stdout);
}

// Opens one file and prints its line; false when its puzzle record failed.
bool describe(const std::string& file, const HostOptions& options)
{
    if (std::string reason = unreadable(file); !reason.empty()) {
        printLine(json::Value{{"file", json::text(file)}, {"error", reason}});
        return false;
    }
    engine::AutoreleasePool pool;
    QVGenPuzzle* puzzle = openPuzzleDocument(file, options);
    QVGenFormatHeader* header = puzzle->getHeader();
    QVGenFormatData* data = puzzle->getData();
    bool read = puzzle->getIsPuzzleRead();

    json::Value line;
    line["file"] = json::text(file);
    line["id"] = json::text(puzzle->getPuzzleId()->str());
    line["family"] = textOrNull(puzzle->getFamily());
    line["variant"] = textOrNull(puzzle->getVariant());
    line["model"] = textOrNull(puzzle->getModel());
    line["serialNumber"] = textOrNull(puzzle->getSerialNumber());
    line["guid"] = header ? textOrNull(header->getGuid()) : json::Value();
    line["name"] = header ? textOrNull(header->getName()) : json::Value();
    line["difficulty"] = header ? header->getDifficulty() : 0;
    line["difficultyName"] = json::text(header ? header->getDifficultyName()->str() : std::string());
    // The code is read right after the version, so a code with its family
    // means the version was read whole, even when the data failed later.
    if (header && header->getCode()->getFamily()) {
        QVGenFormatVersion* version = header->getFormatVersion();
        line["formatVersion"] = std::to_string(version->getMajor()) + "." + std::to_string(version->getMinor());
    } else {
        line["formatVersion"] = nullptr;
    }
    line["width"] = data ? data->getDimensions()->getWidth() : 0;
    line["height"] = data ? data->getDimensions()->getHeight() : 0;
    line["palette"] = paletteJson(read ? data : nullptr);
    line["clues"] = read && data ? data->getClueCellsCount() : 0;
    if (!options.save.empty()) {
        line["playTime"] = puzzle->getPlayTime();
        line["solved"] = puzzle->getIsSolved();
        QVGenModelBoard* board = puzzle->getBoard();
        line["filled"] = board ? board->getFilledCellsCount() : 0;
        line["errors"] = board ? board->getErrorsInPuzzle() : 0;
        line["hasUndo"] = board && board->hasUndo();
        line["hasRedo"] = board && board->hasRedo();
    }
    if (!read)
        line["error"] = "not a readable puzzle (the log on standard error says why)";
    printLine(line);

    QVGenPuzzle::releaseMainPuzzle();
    return read;
}

struct InfoRequest {
    HostOptions options;
    std::vector<std::string> files;
};

int runInfo(const InfoRequest& request)
{
    if (std::string error = request.options.saveError(); !error.empty())
        return commandFailed("info", error);
    DesktopHost desktop(request.options);
    // A clock that stands still while the files are read, so a running play
    // clock reads the saved time exactly.
    engine::ManualClock clock(engine::Clock::now());
    bool allRead = true;
    for (const std::string& file : request.files)
        allRead = describe(file, request.options) && allRead;
    return allRead ? exitDone : exitFailed;
}

CommandAction defineInfo(CLI::App& command)
{
    auto request = std::make_shared<InfoRequest>();
    request->options.addTo(command);
    command.add_option("PUZZLE_FILE", request->files, "Puzzle files (caf.xml)")->required();
    return [request] { return runInfo(*request); };
}

} // namespace

DAPPLO_COMMAND(info, "Describe puzzle files, one JSON line each", defineInfo);
