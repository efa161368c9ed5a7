// How often each level comes out of the generator: 40 seeds at 15x15 and at
// 30x30, once without --difficulty and once asking for each level 1 to 7.
// Prints a table of the levels reached (the rows are what was asked).
//
//   generator_difficulty_table [SEEDS]      (default 40)

#include "family/generator/PuzzleGenerator.h"
#include "host/Log.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>

int main(int argc, char** argv)
{
    using namespace puzzle_generator;
    host::setLogSink([](host::LogPriority, std::string_view, std::string_view) {});
    int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    for (int side : {15, 30}) {
        std::printf("\n%dx%d, %d seeds: levels reached\nasked        1    2    3    4    5    6    7   hit  mean s\n",
                    side, side, seeds);
        for (int asked = 0; asked <= 7; ++asked) {
            std::map<int, int> reached;
            double seconds = 0;
            for (int seed = 1; seed <= seeds; ++seed) {
                GeneratorOptions options;
                options.width = side;
                options.height = side;
                options.seed = static_cast<std::uint64_t>(700000 + seed);
                options.difficulty = asked;
                auto start = std::chrono::steady_clock::now();
                GeneratorResult result = generatePuzzle(options);
                seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                ++reached[result.ok ? result.level : 0];
            }
            std::printf("%-10s", asked ? std::to_string(asked).c_str() : "none");
            for (int level = 1; level <= 7; ++level)
                std::printf("%5d", reached[level]);
            std::printf("  %4s  %6.2f\n", asked ? std::to_string(reached[asked]).c_str() : "-", seconds / seeds);
            std::fflush(stdout);
        }
    }
    return 0;
}
