// The time `dapplo make` takes for one puzzle, and the share of its cells
// that stay clues, at 30x30, 50x50, 100x100 and 200x200, each iteration on
// a seed of its own that no test uses. Ends with a table of the figures
// against the goals: at most 25 % clues at every size; 30x30 within 5 s,
// 50x50 within 15 s, 100x100 within 90 s, 200x200 within 10 minutes.
//
//   bench_generator                      DAPPLO_BENCH_SIZES=30,50 limits the sizes
//                                        DAPPLO_BENCH_SEEDS=3 sets the seeds per size

#include "family/generator/PuzzleGenerator.h"
#include "host/Log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace puzzle_generator;

struct Made {
    double seconds = 0;
    // The process's processor time: on a shared, loaded machine the wall
    // clock also counts the waits for a core.
    double cpuSeconds = 0;
    double clueRatio = 0;
    bool budgetEnded = false;
    bool solved = false;
};

std::map<int, std::vector<Made>> made;

constexpr std::uint64_t firstSeed = 900001;

void makePuzzles(benchmark::State& state)
{
    int side = static_cast<int>(state.range(0));
    std::uint64_t seed = firstSeed + static_cast<std::uint64_t>(side) * 1000;
    for (auto _ : state) {
        GeneratorOptions options;
        options.width = side;
        options.height = side;
        options.seed = seed++;
        auto start = std::chrono::steady_clock::now();
        std::clock_t cpuStart = std::clock();
        GeneratorResult result = generatePuzzle(options);
        double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        int cells = side * side;
        made[side].push_back({seconds, cpuSeconds, static_cast<double>(result.puzzle.clueCount()) / cells, result.budgetEnded,
                              result.ok && result.solve.solved});
    }
    const std::vector<Made>& all = made[side];
    double worst = 0;
    for (const Made& m : all)
        worst = std::max(worst, m.clueRatio);
    state.counters["maxClueRatio"] = worst;
}

std::vector<int> sizesFromEnvironment()
{
    std::vector<int> sizes = {30, 50, 100, 200};
    if (const char* text = std::getenv("DAPPLO_BENCH_SIZES")) {
        sizes.clear();
        std::stringstream in(text);
        std::string item;
        while (std::getline(in, item, ','))
            if (int side = std::atoi(item.c_str()); side >= 1 && side <= 200)
                sizes.push_back(side);
    }
    return sizes;
}

double goalSeconds(int side) { return side <= 30 ? 5 : side <= 50 ? 15 : side <= 100 ? 90 : 600; }

void printTable()
{
    std::printf("\nsize     seeds  mean s   max s  max cpu s  goal s  mean clues  max clues  budget ended  solved  goals\n");
    for (const auto& [side, all] : made) {
        if (all.empty())
            continue;
        double sumSeconds = 0;
        double maxSeconds = 0;
        double maxCpuSeconds = 0;
        double sumRatio = 0;
        double maxRatio = 0;
        int budgetEnded = 0;
        int solved = 0;
        for (const Made& m : all) {
            sumSeconds += m.seconds;
            maxSeconds = std::max(maxSeconds, m.seconds);
            maxCpuSeconds = std::max(maxCpuSeconds, m.cpuSeconds);
            sumRatio += m.clueRatio;
            maxRatio = std::max(maxRatio, m.clueRatio);
            budgetEnded += m.budgetEnded;
            solved += m.solved;
        }
        bool met = maxRatio <= 0.25 && maxSeconds < goalSeconds(side) && budgetEnded == 0 &&
                   solved == static_cast<int>(all.size());
        std::printf("%3dx%-3d  %5zu  %6.2f  %6.2f  %9.2f  %6.0f  %9.1f %%  %8.1f %%  %12d  %6d  %s\n", side, side,
                    all.size(), sumSeconds / static_cast<double>(all.size()), maxSeconds, maxCpuSeconds, goalSeconds(side),
                    100 * sumRatio / static_cast<double>(all.size()), 100 * maxRatio, budgetEnded, solved,
                    met ? "met" : "NOT met");
    }
}

} // namespace

int main(int argc, char** argv)
{
    host::setLogSink([](host::LogPriority, std::string_view, std::string_view) {});
    int seeds = 3;
    if (const char* text = std::getenv("DAPPLO_BENCH_SEEDS"))
        seeds = std::max(1, std::atoi(text));
    for (int side : sizesFromEnvironment())
        benchmark::RegisterBenchmark(("make/" + std::to_string(side) + "x" + std::to_string(side)).c_str(), makePuzzles)
            ->Arg(side)
            ->Iterations(seeds)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTable();
    return 0;
}
