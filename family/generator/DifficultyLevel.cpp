/*
 * Grades a puzzle by the hardest category among its moves, with the number of such moves deciding
 * between two levels for categories 2 and 3, and looks up the name of a level.
 */
#include "family/generator/DifficultyLevel.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/String.h"
#include "generic/format/QVGenFormatDifficulty.h"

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
    if (hardest >= 5)
        return 7;
    if (hardest == 4)
        return 6;
    if (hardest == 3)
        return count(3) >= 2 ? 5 : 4;
    // The share is compared without a division: 3 of 30 moves give 30 >= 30 and level 3, 2 of 30
    // give 20 and level 2.
    if (hardest == 2)
        return 10 * count(2) >= moves ? 3 : 2;
    return 1;
}

std::string difficultyName(int level)
{
    if (level < QVGenFormatDifficulty::getMinValue() || level > QVGenFormatDifficulty::getMaxValue())
        return "";
    engine::AutoreleasePool pool;
    auto* name = QVGenFormatDifficulty::getNames()->at<engine::String>(level);
    return name ? name->str() : "";
}

} // namespace puzzle_generator
