// The view-state file "gui.xml": zoom, board position and cursor cell of one
// puzzle, in the puzzle's directory.
//
//   <gui>
//       <Scale value="0.916667"/>
//       <Position x="20" y="340"/>
//       <Cursor row="7" col="7"/>
//   </gui>
//
// The file comes from disk and may be anything. It is refused unread when
// larger than maxGuiDataBytes; every number read is clamped before use (the
// scale and position by zoom and pan, the cursor cell into the grid), so no
// value of the file can place the view outside its limits. A broken file
// gives the default view and a new file. Reads and writes stay inside the
// writable path (a link leading out of it is not followed: the file counts
// as missing or broken); writes replace the file atomically, for a puzzle
// whose identifier can name a directory.

#include "generic/view/QVGenGuiBoard.h"

#include "generic/utils/QVAppUtils.h"
#include "engine/base/FileUtils.h"
#include "generic/format/QVGenFormatFileText.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/view/QVGenGuiCursor.h"
#include "host/Log.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

const char* logTag() { return QVAppUtils::getLogTag(); }

// "%g": six significant digits, the form the file has always had.
void setFloat(pugi::xml_node element, const char* name, float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    element.append_attribute(name) = text;
}

// The attribute as a float, `fallback` when it is missing and 0 when it does
// not parse. Read as a double and narrowed here: pugixml's own float
// conversion narrows a value beyond the float range, which is undefined.
float readFloat(pugi::xml_attribute attribute, float fallback)
{
    if (!attribute)
        return fallback;
    double value = attribute.as_double(0);
    if (std::isnan(value))
        return NAN;
    if (value > FLT_MAX)
        return INFINITY;
    if (value < -FLT_MAX)
        return -INFINITY;
    return static_cast<float>(value);
}

// A stored cell outside the grid (a broken file, or one edited by hand) is
// brought to the nearest cell of the grid. Put at the centre the stored cell
// would have, the cursor would be held inside the window but could stay off
// the grid (there is room below a board on a tall window), with the
// selection off the board: a visible cursor whose taps find no cell.
int clampToRange(int value, int count)
{
    if (count <= 0)
        return value;
    return std::clamp(value, 0, count - 1);
}

} // namespace

std::string QVGenGuiBoard::guiDataPathOf(const engine::String* puzzleId)
{
    if (!puzzleId || puzzleId->empty())
        return {};
    // Null, with an error log line, for an identifier or family name that
    // cannot be a path component.
    engine::String* directory = QVAppUtils::getDataDir(puzzleId->str());
    return directory ? directory->str() + "/gui.xml" : std::string();
}

void QVGenGuiBoard::loadGuiDataFromXML()
{
    const std::string& path = guiDataPath;
    auto& files = engine::FileUtils::shared();
    pugi::xml_document document;
    bool loaded = false;
    auto refuse = [&path](const char* reason) {
        host::log(host::LogPriority::Warn, logTag(), "QVGenGuiBoard::loadGuiDataFromXML -> data file %s load error. %s",
                  path.c_str(), reason);
    };
    if (!path.empty()) {
        engine::FileReadResult read = files.readDataFile(path, maxGuiDataBytes);
        if (read.status == engine::FileStatus::ok) {
            pugi::xml_parse_result result = document.load_buffer(read.contents.data(), read.contents.size());
            if (result)
                loaded = true;
            else
                refuse(result.description());
        } else if (read.status == engine::FileStatus::tooLarge) {
            refuse("larger than 64 KiB");
        } else if (read.status != engine::FileStatus::missing) {
            refuse(read.error.c_str());
        }
    }
    if (loaded)
        loadGuiData(document.document_element());
    else
        resetGuiDataAndSaveToXML();
}

void QVGenGuiBoard::loadGuiData(pugi::xml_node root)
{
    if (isModelSolved() || isModelCleared()) {
        zoom(isModelSolved() ? getMinZoom() : getInitialZoom(), engine::Point());
    } else {
        float scale = readFloat(root.child("Scale").attribute("value"), getInitialZoom());
        pugi::xml_node position = root.child("Position");
        float x = readFloat(position.attribute("x"), 0);
        float y = readFloat(position.attribute("y"), 0);
        // The stored scale is meant as it stands. Left set, the fit flag
        // would turn a stored scale equal to the layer's present one into
        // the fit zoom (the rule that keeps a fitted board fitted on a
        // rotation).
        isFitZoom = false;
        zoom(scale, engine::Point());
        pan(engine::Point(x, y), nullptr);
    }

    int rows = rowsCount(), cols = colsCount();
    pugi::xml_node stored = root.child("Cursor");
    int row = stored.attribute("row").as_int((rows - 1) / 2);
    int col = stored.attribute("col").as_int(cols / 2 - 1);
    int keptRow = clampToRange(row, rows), keptCol = clampToRange(col, cols);
    if (keptRow != row || keptCol != col)
        host::log(host::LogPriority::Warn, logTag(),
                  "QVGenGuiBoard::loadGuiData -> cursor cell %d,%d is off the %dx%d board; using %d,%d", row, col, rows,
                  cols, keptRow, keptCol);
    if (cursor)
        cursor->setPosition(getCellCenterByPosition(QVGenModelPosition::create(keptRow, keptCol)));
    refreshCursorLocation(engine::Point());
}

void QVGenGuiBoard::saveGuiDataToXML()
{
    const std::string& path = guiDataPath;
    if (path.empty())
        return;
    pugi::xml_document document;
    saveGuiData(document.append_child("gui"));
    auto& files = engine::FileUtils::shared();
    // The old file, if any, stays when the write fails; the next closing
    // tries again.
    engine::FileWriteResult written = files.writeDataFile(path, formatFileText(document));
    if (!written)
        host::log(host::LogPriority::Warn, logTag(), "QVGenGuiBoard::saveGuiDataToXML -> data file %s write error: %s",
                  path.c_str(), written.error.c_str());
}

void QVGenGuiBoard::saveGuiData(pugi::xml_node root)
{
    setFloat(root.append_child("Scale"), "value", getScale());
    pugi::xml_node position = root.append_child("Position");
    setFloat(position, "x", getPosition().x);
    setFloat(position, "y", getPosition().y);
    pugi::xml_node stored = root.append_child("Cursor");
    if (cursor) {
        QVGenModelPosition* cell = getCursorPositionAt(cursor->getPosition());
        stored.append_attribute("row") = cell->getRow();
        stored.append_attribute("col") = cell->getCol();
    }
}

void QVGenGuiBoard::resetGuiData()
{
    zoom(isModelSolved() ? getMinZoom() : getInitialZoom(), engine::Point());
    if (cursor) {
        int rows = rowsCount(), cols = colsCount();
        cursor->setPosition(getCellCenterByPosition(QVGenModelPosition::create((rows - 1) / 2, (cols - 1) / 2)));
    }
    refreshCursorLocation(engine::Point());
    snapCursor();
    saveGuiDataToXML();
}

void QVGenGuiBoard::resetGuiDataAndSaveToXML()
{
    resetGuiData();
    saveGuiDataToXML();
}
