// The time to read and to write a long undo queue: 30000 entries, cell
// changes in groups of three, the length of many hours of play. The queue has
// no length limit, so opening and leaving a puzzle must stay quick however
// long it grows.
//
//   bench_history [--benchmark_filter=...]

#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Integer.h"
#include "generic/model/QVGenModelCellHistoryNode.h"
#include "generic/model/QVGenModelHistory.h"
#include "generic/model/QVGenModelHistoryNode.h"
#include "host/Log.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kEntries = 30000;

const std::string& queuePath()
{
    static const std::string path = [] {
        host::setLogSink([](host::LogPriority, std::string_view, std::string_view) {});
        std::string pattern = (std::filesystem::temp_directory_path() / "dapplo-bench-queue-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        std::string directory = std::string(made ? made : pattern.c_str()) + "/";
        engine::FileUtils::shared().setWritablePath(directory);
        return directory + "queue.xml";
    }();
    return path;
}

// Groups of a start marker, three changes and an end marker.
void fill(QVGenModelHistory* history)
{
    for (int i = 0; history->getLength() < kEntries; ++i) {
        history->add(QVGenModelHistoryNode::create(HISTORY_GROUP_START));
        for (int k = 0; k < 3; ++k)
            history->add(QVGenModelCellHistoryNode::create((i * 3 + k) % 2500, engine::Integer::create(-1),
                                                           engine::Integer::create(1), nullptr));
        history->add(QVGenModelHistoryNode::create(HISTORY_GROUP_END));
    }
}

void BM_SaveLongQueue(benchmark::State& state)
{
    engine::AutoreleasePool pool;
    QVGenModelHistory* history = QVGenModelHistory::createWithPath(queuePath());
    fill(history);
    for (auto _ : state)
        history->save();
    state.counters["entries"] = history->getLength();
}
BENCHMARK(BM_SaveLongQueue)->Unit(benchmark::kMillisecond);

void BM_LoadLongQueue(benchmark::State& state)
{
    {
        engine::AutoreleasePool pool;
        QVGenModelHistory* history = QVGenModelHistory::createWithPath(queuePath());
        history->reset();
        fill(history);
        history->save();
    }
    for (auto _ : state) {
        engine::AutoreleasePool pool;
        QVGenModelHistory* history = QVGenModelHistory::createWithPath(queuePath());
        benchmark::DoNotOptimize(history->getLength());
    }
}
BENCHMARK(BM_LoadLongQueue)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
