#include "family/generator/PuzzleGenerator.h"

#include "family/generator/AssistantStep.h"
#include "family/generator/ClueRemoval.h"
#include "family/generator/DifficultyLevel.h"
#include "family/generator/PuzzleIdentity.h"
#include "family/generator/PuzzlePicture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace puzzle_generator {

namespace {

using puzzle_picture::SeededRandom;

// A level that a picture cannot reach is looked for in further removal
// orders and pictures of the same seed, this many in all (more for the hard
// levels, which few pictures reach).
constexpr int attemptsForLevel = 12;
constexpr int attemptsForHardLevel = 40;
// A seeded picture that the clue logic cannot solve even with every clue
// (rare) is replaced by the next one of the same seed, this many times.
constexpr int picturesPerAttempt = 20;
// The hard levels, from "Medium" on: removal asks the assistant when the
// clue logic is stuck, tries the easiest clues first, and has more attempts.
constexpr int assistantLevel = 4;

InputHash identityOf(const GeneratorOptions& options)
{
    InputHash hash;
    hash.field("dapplo make 2").field("size").add(static_cast<std::uint64_t>(options.width))
        .add(static_cast<std::uint64_t>(options.height));
    hash.field("seed").add(options.seed);
    std::uint64_t keepBits = 0;
    static_assert(sizeof keepBits == sizeof options.keep);
    std::memcpy(&keepBits, &options.keep, sizeof keepBits);
    hash.field("keep").add(keepBits);
    hash.field("difficulty").add(static_cast<std::uint64_t>(options.difficulty));
    hash.field("budget").add(static_cast<std::uint64_t>(options.budget));
    if (options.image) {
        hash.field("picture").add(options.imageBytes);
        hash.field("threshold").add(static_cast<std::uint64_t>(options.image->threshold));
    } else {
        hash.field("regions");
    }
    return hash;
}

std::vector<int> shuffledCells(int cells, SeededRandom& random)
{
    std::vector<int> order(static_cast<std::size_t>(cells));
    for (int i = 0; i < cells; ++i)
        order[static_cast<std::size_t>(i)] = i;
    for (int i = cells - 1; i > 0; --i)
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(random.below(i + 1))]);
    return order;
}

// For the hard levels: the clues that settle their block alone (0, or as
// many as the block has cells) are tried first, then the others by how far
// their value is from half the block, so that what is left are middling
// clues a player must combine. Ties keep the seeded order.
void easiestCluesFirst(std::vector<int>& order, const std::vector<int>& clues, int width, int height)
{
    auto distance = [&](int cell) {
        int r = cell / width;
        int c = cell % width;
        int inGrid = (std::min(r + 1, height - 1) - std::max(r - 1, 0) + 1) *
                     (std::min(c + 1, width - 1) - std::max(c - 1, 0) + 1);
        int clue = clues[static_cast<std::size_t>(cell)];
        // Twice the distance, in whole numbers; a settling clue is farthest.
        return clue == 0 || clue == inGrid ? 2 * inGrid : std::abs(2 * clue - inGrid);
    };
    // (farthest first, place in the seeded order): every key differs, so
    // the sort needs no stability.
    std::vector<std::pair<int, int>> keys(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        keys[i] = {-distance(order[i]), static_cast<int>(i)};
    std::sort(keys.begin(), keys.end());
    std::vector<int> sorted(order.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        sorted[i] = order[static_cast<std::size_t>(keys[i].second)];
    order.swap(sorted);
}

// The clue logic and the assistant agree on every board the tests and
// benchmarks have seen; should the assistant ever fail where the logic
// succeeded, the clues taken last are given back (the largest prefix of
// the removals with which the assistant still solves, by bisection).
bool repairForAssistant(GeneratedPuzzle& puzzle, const std::vector<int>& allClues, const std::vector<int>& removed,
                        AssistantSolve& solve)
{
    auto withRemovals = [&](std::size_t count) {
        std::vector<int> clues = allClues;
        for (std::size_t i = 0; i < count; ++i)
            clues[static_cast<std::size_t>(removed[i])] = -1;
        return clues;
    };
    std::size_t good = 0;
    std::size_t bad = removed.size();
    GeneratedPuzzle trial = puzzle;
    trial.clues = allClues;
    AssistantSolve goodSolve = solveFromEmpty(trial);
    if (!goodSolve.solved)
        return false;
    while (bad - good > 1) {
        std::size_t middle = good + (bad - good) / 2;
        trial.clues = withRemovals(middle);
        AssistantSolve middleSolve = solveFromEmpty(trial);
        if (middleSolve.solved) {
            good = middle;
            goodSolve = middleSolve;
        } else {
            bad = middle;
        }
    }
    puzzle.clues = withRemovals(good);
    solve = goodSolve;
    return true;
}

struct Attempt {
    bool ok = false;
    GeneratedPuzzle puzzle;
    AssistantSolve solve;
    int level = 0;
    bool budgetEnded = false;
    int trials = 0;
};

Attempt makeAttempt(const GeneratorOptions& options, SeededRandom& random, int attemptNumber, bool newPicture,
                    std::vector<int>& cells)
{
    Attempt attempt;
    int cellCount = options.width * options.height;
    RemovalOptions removal;
    removal.strength = options.difficulty == 1 ? LogicStrength::SingleClue : LogicStrength::CluePairs;
    removal.target = options.keep > 0 ? static_cast<int>(options.keep * cellCount + 0.999999) : 0;
    removal.budget = options.budget;
    // Levels from "Medium" up need moves that combine three clues or more,
    // which only the assistant's own logic accepts.
    if (options.difficulty >= assistantLevel)
        removal.whenStuck = [&](ClueLogic& logic) { return assistantStep(logic, options.width, options.height, cells); };
    // "Medium" is one move of three clues: one hard spot, however large
    // the board.
    if (options.difficulty == assistantLevel)
        removal.stuckRemovals = 1;
    if (options.progress)
        removal.progress = [&](const RemovalProgress& progress) {
            options.progress({attemptNumber, progress.trials, progress.removed, progress.clues, cellCount});
        };
    for (int picture = 0; picture < picturesPerAttempt; ++picture) {
        if (newPicture || cells.empty() || picture > 0) {
            if (options.image)
                cells = options.image->cells;
            else
                cells = puzzle_picture::regions(options.width, options.height, random);
        }
        std::vector<int> allClues = puzzle_picture::cluesOf(cells, options.width, options.height);
        std::vector<int> order = shuffledCells(cellCount, random);
        if (options.difficulty >= assistantLevel)
            easiestCluesFirst(order, allClues, options.width, options.height);
        RemovalResult removed = removeClues(options.width, options.height, allClues, order, removal);
        if (!removed.solvable) {
            // A given picture stays what it is; only seeded ones are redrawn.
            if (options.image)
                return attempt;
            continue;
        }
        attempt.puzzle.width = options.width;
        attempt.puzzle.height = options.height;
        attempt.puzzle.solution = cells;
        attempt.puzzle.clues = removed.clues;
        attempt.solve = solveFromEmpty(attempt.puzzle);
        if (!attempt.solve.solved && !repairForAssistant(attempt.puzzle, allClues, removed.removed, attempt.solve)) {
            if (options.image)
                return attempt;
            continue;
        }
        attempt.level = difficultyLevel(attempt.solve.categories);
        attempt.budgetEnded = removed.budgetEnded;
        attempt.trials = removed.trials;
        attempt.ok = true;
        return attempt;
    }
    return attempt;
}

} // namespace

GeneratorResult generatePuzzle(const GeneratorOptions& options)
{
    GeneratorResult result;
    SeededRandom random(options.seed);
    std::vector<int> cells;
    Attempt best;
    int attempts = options.difficulty >= assistantLevel ? attemptsForHardLevel : options.difficulty > 0 ? attemptsForLevel : 1;
    for (int a = 0; a < attempts; ++a) {
        // Every other attempt keeps the picture and tries another order.
        Attempt attempt = makeAttempt(options, random, a + 1, a % 2 == 0, cells);
        result.attempts = a + 1;
        if (!attempt.ok)
            continue;
        // Nearer the level asked for; of two as near, the harder one (a
        // maker who asks for a level above the easy ones wants a challenge).
        int miss = std::abs(attempt.level - options.difficulty);
        int bestMiss = std::abs(best.level - options.difficulty);
        bool better = !best.ok || miss < bestMiss || (miss == bestMiss && attempt.level > best.level);
        if (better)
            best = std::move(attempt);
        if (options.difficulty == 0 || best.level == options.difficulty)
            break;
    }
    if (!best.ok) {
        result.error = options.image ? "the picture's clues do not give it a unique solution the assistant can find"
                                     : "no picture of this seed could be solved";
        return result;
    }
    InputHash identity = identityOf(options);
    best.puzzle.serialNumber = serialNumberOf(identity);
    best.puzzle.guid = guidOf(identity);
    best.puzzle.creationDate = isoDateOf(options.creationTime);
    best.puzzle.difficulty = best.level > 0 ? best.level : 1;
    best.puzzle.name = std::string(options.image ? "Picture " : "Generated ") + std::to_string(options.width) + "x" +
                       std::to_string(options.height) + " #" + std::to_string(options.seed);
    if (options.image) {
        best.puzzle.colors[0] = options.image->colors[0];
        best.puzzle.colors[1] = options.image->colors[1];
    }
    result.ok = true;
    result.puzzle = std::move(best.puzzle);
    result.solve = best.solve;
    result.level = result.puzzle.difficulty;
    result.budgetEnded = best.budgetEnded;
    result.trials = best.trials;
    return result;
}

} // namespace puzzle_generator
