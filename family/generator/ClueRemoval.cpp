/*
 * Thins out a puzzle's clues as far as the clue logic can still solve it. removeClues first solves
 * the board with every clue and gives up if that fails. It then hands the cells of `order` to
 * ClueLogic::tryRemove one at a time, until the order, the target or the work budget ends the
 * pass.
 */
#include "family/generator/ClueRemoval.h"

namespace puzzle_generator {

std::int64_t budgetFor(int cells)
{
    // Widened before multiplying: 30000 cells already give 3600000000, too much for a 32-bit int.
    std::int64_t n = cells;
    return 4 * n * n + 20000000;
}

RemovalResult removeClues(int width, int height, const std::vector<int>& clues, const std::vector<int>& order,
                          const RemovalOptions& options)
{
    RemovalResult result;
    ClueLogic logic(width, height, clues, options.strength);
    int stuckRemovalsLeft = options.stuckRemovals;
    bool stuckHelped = false;
    if (options.whenStuck)
        logic.setStuckHandler([&](ClueLogic& stuck) {
            if (stuckRemovalsLeft == 0 || !options.whenStuck(stuck))
                return false;
            stuckHelped = true;
            return true;
        });
    logic.propagate();
    // Help in this first solve does not count against stuckRemovals.
    while (!logic.isSolved() && options.whenStuck && options.whenStuck(logic) && logic.propagate()) {
    }
    if (!logic.isSolved())
        return result;
    result.solvable = true;
    std::int64_t budget = options.budget > 0 ? options.budget : budgetFor(width * height);
    RemovalProgress progress;
    progress.clues = logic.clueCount();
    for (std::size_t i = 0; i < order.size() && logic.clueCount() > options.target; ++i) {
        // Tested between trials, so the last trial may run past the budget.
        if (logic.work() >= budget) {
            result.budgetEnded = true;
            break;
        }
        int cell = order[i];
        if (logic.clue(cell) < 0)
            continue;
        ++result.trials;
        stuckHelped = false;
        if (logic.tryRemove(cell)) {
            result.removed.push_back(cell);
            // Help given in a trial that failed costs nothing; a limit of -1 is never lowered and
            // so never reaches 0.
            if (stuckHelped && stuckRemovalsLeft > 0)
                --stuckRemovalsLeft;
        }
        progress.trials = result.trials;
        progress.removed = static_cast<int>(result.removed.size());
        progress.clues = logic.clueCount();
        if (options.progress && result.trials % options.progressEvery == 0)
            options.progress(progress);
    }
    if (options.progress)
        options.progress(progress);
    result.clues.resize(clues.size());
    for (std::size_t k = 0; k < clues.size(); ++k)
        result.clues[k] = logic.clue(static_cast<int>(k));
    result.work = logic.work();
    return result;
}

} // namespace puzzle_generator
