/*
 * Selects one step of a search and reports its index and id. A shortcut takes the nearest step
 * when all steps share one category and no id can leave the 32-bit range; otherwise the rules are
 * replayed with hash maps. Both routes fill the same Choice, and its found flag stays false when
 * there are no steps. Nothing is kept between calls.
 */
#include "family/model/MoveChoice.h"

#include "family/model/QVDapploModelBoard.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>

namespace move_choice {

namespace {

bool sameMove(const SolveStepRecord& a, const SolveStepRecord& b)
{
    int n = a.cellCount();
    if (a.paint != b.paint || n != b.cellCount())
        return false;
    for (int i = 0; i < n; ++i)
        if (a.cell(i) != b.cell(i))
            return false;
    return true;
}

// Two crosses steps of different lengths both count 0 here, so this test lets them through and
// sameMove tells them apart by cell count.
int paintsCount(const SolveStepRecord& step) { return step.paint != 0 ? step.cellCount() : 0; }

Choice chooseNearest(const std::vector<SolveStepRecord>& steps, const std::vector<int>& distances)
{
    Choice choice;
    // The strict comparison keeps the earliest step on a tie: distances 3, 1, 1 choose index 1.
    for (std::size_t index = 0; index < steps.size(); ++index)
        if (!choice.found || distances[index] < distances[choice.step]) {
            choice.found = true;
            choice.step = index;
        }
    if (choice.found)
        choice.fullId = QVDapploModelBoard::moveFullId(distances[choice.step], steps[choice.step].category,
                                                       steps[choice.step].rank, 1);
    return choice;
}

} // namespace

Choice choose(const std::vector<SolveStepRecord>& steps, const std::vector<int>& distances)
{
    // An empty list also takes the second route, whose loop does not run, so found stays false.
    return nearestIsTheRulesChoice(steps, distances) ? chooseNearest(steps, distances)
                                                     : chooseByTheRules(steps, distances);
}

// The moves are kept by id as indexes into the steps (a later move under the
// same id replaces the earlier one, as a dictionary entry would), and the
// repeat test compares the steps themselves: the cells of a step are its
// equation's variables, all paints or all crosses, so equal paints and
// crosses lists are equal paint flags and cells.
Choice chooseByTheRules(const std::vector<SolveStepRecord>& steps, const std::vector<int>& distances)
{
    std::unordered_map<std::uint64_t, int> occurrences;
    std::unordered_map<int, std::size_t> movesById;
    Choice choice;
    for (std::size_t index = 0; index < steps.size(); ++index) {
        const SolveStepRecord& step = steps[index];
        int distance = distances[index];
        // Casting through 32 bits first stops a negative distance from sign-extending over the
        // category in the upper half.
        std::uint64_t counterKey = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(step.category)) << 32) |
                                   static_cast<std::uint32_t>(distance);
        auto counter = occurrences.find(counterKey);
        int occurrence = (counter != occurrences.end() ? counter->second : 0) + 1;
        int fullId = QVDapploModelBoard::moveFullId(distance, step.category, step.rank, occurrence);
        bool exists = false;
        for (int i = 1; i < occurrence && !exists; ++i) {
            auto previous = movesById.find(QVDapploModelBoard::moveFullId(distance, step.category, step.rank, i));
            if (previous == movesById.end())
                break;
            const SolveStepRecord& other = steps[previous->second];
            if (other.rank != step.rank || paintsCount(other) != paintsCount(step))
                continue;
            exists = sameMove(other, step);
        }
        if (exists)
            continue;
        // Only accepted moves get here, so a refused one leaves its number free: moves A, A, B of
        // category 1 at distance 2 give 1000201, a refusal, then 1000202.
        occurrences[counterKey] = occurrence;
        movesById[fullId] = index;
        if (!choice.found || fullId < choice.fullId)
            choice.fullId = fullId;
        choice.found = true;
    }
    // Looked up only after the loop because ids can collide: occurrence 101 at distance 0 and
    // occurrence 1 at distance 1 both add 101, and the later step must win.
    if (choice.found)
        choice.step = movesById[choice.fullId];
    return choice;
}

bool idsInRange(int category, long long farthestDistance, long long stepCount)
{
    // The step count bounds the occurrence, and the sum is made in 64 bits so that it cannot wrap
    // before the comparison.
    return category >= 0 && farthestDistance >= 0 && stepCount >= 0 &&
           category * 1000000LL + farthestDistance * 100 + stepCount <= std::numeric_limits<std::int32_t>::max();
}

bool nearestIsTheRulesChoice(const std::vector<SolveStepRecord>& steps, const std::vector<int>& distances)
{
    if (steps.empty())
        return false;
    int category = steps.front().category;
    int farthest = 0;
    for (std::size_t index = 0; index < steps.size(); ++index) {
        // With mixed categories a farther step can have the smaller id: category 1 at distance 9
        // gives 1000901, below 2000001 for category 2 at distance 0.
        if (steps[index].category != category || distances[index] < 0)
            return false;
        farthest = std::max(farthest, distances[index]);
    }
    return idsInRange(category, farthest, static_cast<long long>(steps.size()));
}

bool nearestInRange(int category, long long stepCount, int row, int column, int width, int height)
{
    if (stepCount <= 0 || width <= 0 || height <= 0)
        return false;
    // Row and column differences both peak at an edge, so four corners suffice: on a 10 by 10
    // board, (2, 3) is farthest from (9, 9), at 9 after truncation.
    int farthest = 0;
    for (int cornerRow : {0, height - 1})
        for (int cornerColumn : {0, width - 1})
            farthest = std::max(farthest, QVDapploModelBoard::cellsDistance(row, column, cornerRow, cornerColumn));
    return idsInRange(category, farthest, stepCount);
}

} // namespace move_choice
