// Feeds arbitrary bytes to the undo queue reader as a "queue.xml", walks the
// queue, writes it and reads it back: the second reading must give the same
// queue.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Integer.h"
#include "generic/model/QVGenModelCellHistoryNode.h"
#include "generic/model/QVGenModelHistory.h"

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
        std::string pattern = (std::filesystem::temp_directory_path() / "dapplo-fuzz-queue-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        std::string directory = std::string(made ? made : pattern.c_str()) + "/";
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::AutoreleasePool pool;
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
    while (history->undo()) {
    }
    while (history->redo()) {
    }
    history->peek();
    history->peekAfter(1);
    std::string before = describe(history);
    history->save();
    QVGenModelHistory* reread = QVGenModelHistory::createWithPath(path);
    if (describe(reread) != before)
        std::abort();
    return 0;
}
