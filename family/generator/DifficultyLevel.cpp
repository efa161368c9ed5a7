#include "family/generator/DifficultyLevel.h"

namespace puzzle_generator {

int difficultyLevel(const std::map<int, int>& categories)
{
    int moves = 0;
    int hardest = 0;
    for (const auto& [category, count] : categories)
        if (count > 0) {
            moves += count;
            hardest = category > hardest ? category : hardest;
        }
    auto count = [&](int category) {
        auto found = categories.find(category);
        return found == categories.end() ? 0 : found->second;
    };
    if (moves == 0)
        return 0;
    if (hardest >= 7)
        return 7;
    if (hardest >= 5 || count(4) >= 2)
        return 6;
    if (hardest == 4 || count(3) >= 3)
        return 5;
    if (hardest == 3)
        return 4;
    if (hardest == 2)
        return 10 * count(2) >= moves ? 3 : 2;
    return 1;
}

} // namespace puzzle_generator
