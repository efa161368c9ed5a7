// Drives a small Dapplo board with a random sequence of operations (changes,
// groups, undo with and without trim, redo, clear, solve, clue completion,
// selection, save) and checks the board's invariants after each step: the
// value arrays have the cell count, the counters agree with the current
// values, the group depth is never negative, every value is one the board
// can hold, the history's group markers pair up, and an undo right after a
// redo (and a redo right after an undo) restores the cells.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "family/format/QVDapploFormatData.h"
#include "family/format/QVDapploFormatSave.h"
#include "family/model/QVDapploModelBoard.h"
#include "fuzz/FuzzBytes.h"
#include "fuzz/FuzzLog.h"
#include "generic/model/QVGenModelHistory.h"
#include "generic/model/QVGenModelHistoryNode.h"

#include <pugixml.hpp>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "board_ops: %s\n", what);
    std::abort();
}

// Opens the board's protected arrays to the checks.
class CheckedBoard : public QVDapploModelBoard {
public:
    void check() const
    {
        int count = getCellsCount();
        if (currentValues_->count() != count || initialValues_->count() != count ||
            static_cast<int>(cellRows_.size()) != count || static_cast<int>(cellCols_.size()) != count)
            fail("value arrays differ from the cell count");
        if (groupDepth_ < 0)
            fail("negative group depth");
        int solved = 0;
        int filled = 0;
        for (int i = 0; i < count; ++i) {
            int value = getCellCurrent(i);
            if (value < -1 || value > 1)
                fail("a value the board cannot hold");
            solved += value == getCellSolution(i) ? 1 : 0;
            filled += value >= 0 ? 1 : 0;
            if (getCellIndex(getCellPosition(i)) != i)
                fail("index and place disagree");
        }
        if (solved != solvedCellsCount_ || filled != filledCellsCount_)
            fail("counters disagree with the cells");
        checkGroups();
    }
    // Every group marker in the history has its partner, except the starts
    // of the groups open now that still have one; the position lies between
    // groups, or inside the innermost open group, never inside a closed one.
    void checkGroups() const
    {
        if (unmarkedGroups_ < 0 || unmarkedGroups_ > groupDepth_)
            fail("more groups without a start marker than open groups");
        engine::Array* entries = history_->getEntries();
        int position = history_->getPosition();
        int depth = 0;
        int depthAtPosition = 0;
        int lowestAfterPosition = INT_MAX;
        for (int i = 0; i <= entries->count(); ++i) {
            if (i == position)
                depthAtPosition = depth;
            if (i >= position)
                lowestAfterPosition = std::min(lowestAfterPosition, depth);
            if (i == entries->count())
                break;
            auto* node = entries->at<QVGenModelHistoryNode>(i);
            if (node->isDataType(HISTORY_GROUP_START))
                ++depth;
            else if (node->isDataType(HISTORY_GROUP_END) && --depth < 0)
                fail("a group end marker without its start");
        }
        if (depth != groupDepth_ - unmarkedGroups_)
            fail("start markers left open differ from the open groups");
        if (depthAtPosition != depth || lowestAfterPosition < depth)
            fail("the position lies inside a closed group");
    }
    std::vector<int> cells() const
    {
        std::vector<int> values;
        for (int i = 0; i < getCellsCount(); ++i)
            values.push_back(getCellCurrent(i));
        return values;
    }
};

std::string gridXml(int rows, int cols, FuzzBytes& bytes, int modulo, int offset)
{
    std::string xml;
    for (int r = 0; r < rows; ++r) {
        xml += "<row y=\"" + std::to_string(r) + "\">";
        for (int c = 0; c < cols; ++c)
            xml += (c ? " " : "") + std::to_string(bytes.next() % modulo + offset);
        xml += "</row>";
    }
    return xml;
}

QVDapploFormatData* makeData(FuzzBytes& bytes)
{
    int rows = bytes.next() % 6 + 1;
    int cols = bytes.next() % 6 + 1;
    std::string xml = "<data><palette size=\"1\"><color id=\"0\" rgb=\"0\"/></palette><source>" +
                      gridXml(rows, cols, bytes, 11, -1) + "</source><solution>" + gridXml(rows, cols, bytes, 2, 0) +
                      "</solution><dimensions width=\"" + std::to_string(cols) + "\" height=\"" +
                      std::to_string(rows) + "\"/></data>";
    pugi::xml_document document;
    document.load_string(xml.c_str());
    QVDapploFormatData* data = QVDapploFormatData::create();
    data->fromXML(document.document_element(), nullptr);
    return data;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::AutoreleasePool pool;
    silenceHostLog();
    FuzzBytes bytes(data, size);
    QVDapploFormatData* puzzle = makeData(bytes);
    auto board = engine::RefPtr<CheckedBoard>::adopt(new CheckedBoard());
    board->init(puzzle, QVDapploFormatSave::create());
    board->check();
    int cells = board->getCellsCount();
    while (!bytes.empty()) {
        engine::AutoreleasePool step;
        int op = bytes.next() % 14;
        int cell = bytes.next() % (cells + 2) - 1;
        int value = bytes.next() % 3 - 1;
        switch (op) {
        case 0:
        case 1:
            board->setCellCurrent(cell, value, true, nullptr);
            break;
        case 2:
            board->startHistoryGroup();
            break;
        case 3:
            board->endHistoryGroup();
            break;
        case 4:
            board->openHistoryGroup();
            break;
        case 5:
            board->undo(false);
            break;
        case 6:
            board->undo(true);
            break;
        case 7:
            board->redo();
            break;
        case 8:
            if (value == 0)
                board->clear();
            break;
        case 9:
            if (value == 0)
                board->solve();
            break;
        case 10:
            board->completeHint(cell, value, true);
            break;
        case 11:
            board->autoCompleteHints();
            break;
        case 12: {
            // Redo, then undo: back to the cells before the redo; then undo,
            // then redo: back to the cells before the undo. Checked when the
            // first step changed a cell without solving the board (which
            // empties the history).
            std::vector<int> before = board->cells();
            if (board->hasRedo()) {
                board->redo();
                if (board->cells() != before && !board->getIsSolved()) {
                    board->undo(false);
                    if (board->cells() != before)
                        fail("undo after redo changed other cells");
                }
            }
            before = board->cells();
            if (board->hasUndo()) {
                board->undo(false);
                if (board->cells() != before && !board->getIsSolved()) {
                    board->redo();
                    if (board->cells() != before)
                        fail("redo after undo changed other cells");
                }
            }
            break;
        }
        case 13: {
            // The save written now reopens the same cells.
            QVDapploFormatSave* save = QVDapploFormatSave::create();
            board->update(save);
            pugi::xml_document document;
            save->toXML(document.append_child("save"));
            QVDapploFormatSave* reread = QVDapploFormatSave::create();
            reread->fromXML(document.document_element(), nullptr);
            auto reopened = engine::RefPtr<CheckedBoard>::adopt(new CheckedBoard());
            reopened->init(puzzle, reread);
            reopened->check();
            if (reopened->cells() != board->cells())
                fail("the save reopens other cells");
            break;
        }
        }
        board->check();
    }
    return 0;
}
