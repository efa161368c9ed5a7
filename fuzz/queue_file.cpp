// Feeds arbitrary bytes to the undo queue reader as a "queue.xml"; a board
// takes the queue in (its group markers must then pair up, and a redo must
// come back to where each undo started); the queue is walked, written and
// read back: the second reading must give the same queue, its texts made
// valid UTF-8.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Integer.h"
#include "fuzz/FuzzLog.h"
#include "fuzz/FuzzTempDir.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenModelCellHistoryNode.h"
#include "generic/model/QVGenModelHistory.h"
#include "generic/model/QVGenModelHistoryNode.h"
#include "host/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::string& queuePath()
{
    static const std::string path = [] {
        const std::string& directory = fuzzTemporaryDirectory("queue");
        engine::FileUtils::shared().setWritablePath(directory);
        return directory + "queue.xml";
    }();
    return path;
}

std::string describe(QVGenModelHistory* history)
{
    std::string text = std::to_string(history->getPosition()) + ":";
    for (const auto& entry : *history->getEntries()) {
        auto* node = static_cast<QVGenModelHistoryNode*>(entry.get());
        text += node->getDataType()->str() + ";";
        if (auto* cell = dynamic_cast<QVGenModelCellHistoryNode*>(node))
            text += std::to_string(cell->getCellIndex()) + "," +
                    std::to_string(static_cast<engine::Integer*>(cell->getFromValue())->getValue()) + "," +
                    std::to_string(static_cast<engine::Integer*>(cell->getToValue())->getValue()) + ";";
    }
    return text;
}

// A 4 by 4 board that takes the queue as it would take one read from its
// file, then checks what undo and redo can rely on.
class LoadingBoard : public QVGenModelBoard {
public:
    void load(QVGenModelHistory* queue)
    {
        init(nullptr, nullptr);
        for (int k = 0; k < 16; ++k) {
            solutionValues_->addObject(engine::Integer::create(1));
            currentValues_->addObject(engine::Integer::create(-1));
            initialValues_->addObject(engine::Integer::create(-1));
            setCellIndex(k, k / 4, k % 4);
        }
        calculateSolvedCellsCount();
        history_->replaceEntries(engine::Array::createWithArray(queue->getEntries()), queue->getPosition());
        validateHistory();
    }
    // Every group marker has its partner and the position lies between
    // groups.
    void checkGroups() const
    {
        int depth = 0;
        for (int i = 0; i < history_->getLength(); ++i) {
            if (i == history_->getPosition() && depth != 0)
                std::abort();
            auto* node = history_->getEntries()->at<QVGenModelHistoryNode>(i);
            if (node->isDataType(HISTORY_GROUP_START))
                ++depth;
            else if (node->isDataType(HISTORY_GROUP_END) && --depth < 0)
                std::abort();
        }
        if (depth != 0)
            std::abort();
    }
    // Walks back to the start; each undo is mirrored by a redo: the redo
    // right after it comes back to the same point of the queue. (Not to the
    // same cells: a queue from a file need not agree with the board's
    // cells.)
    void checkMirroredSteps()
    {
        for (int steps = history_->getLength(); steps >= 0 && hasUndo(); --steps) {
            int before = history_->getPosition();
            undo(false);
            if (getIsSolved())
                return;
            int undone = history_->getPosition();
            if (undone >= before)
                std::abort();
            redo();
            if (getIsSolved())
                return;
            if (history_->getPosition() != before)
                std::abort();
            undo(false);
            if (getIsSolved())
                return;
            if (history_->getPosition() != undone)
                std::abort();
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::AutoreleasePool pool;
    silenceHostLog();
    const std::string& path = queuePath();
    {
        // A plain write: the input needs no crash safety, and a flush to disk
        // per input would slow the run down.
        std::ofstream input(path, std::ios::binary | std::ios::trunc);
        input.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    QVGenModelHistory* history = QVGenModelHistory::createWithPath(path);
    if (history->getPosition() < 0 || history->getPosition() > history->getLength())
        std::abort();
    {
        auto board = engine::RefPtr<LoadingBoard>::adopt(new LoadingBoard());
        board->load(history);
        board->checkGroups();
        board->checkMirroredSteps();
    }
    while (history->undo()) {
    }
    while (history->redo()) {
    }
    history->peek();
    history->peekAfter(1);
    std::string before = describe(history);
    history->save();
    // Written as UTF-8: bytes of the input that were not come back as
    // U+FFFD, and nothing else changes.
    QVGenModelHistory* reread = QVGenModelHistory::createWithPath(path);
    if (describe(reread) != host::toValidUtf8(before))
        std::abort();
    return 0;
}
