#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// The generator's own fast solver: sound deductions from the clues, each
// recorded with the clues it used, so that taking one clue away undoes only
// what followed from it.
//
// The deductions are a subset of what the assistant finds, so a board this
// logic solves is one the assistant solves too:
//  - one clue: its block's undecided cells are all painted or all unpainted
//    (the assistant's category-1 steps);
//  - two clues E and F whose undecided cells overlap in S: when the painted
//    count of S is forced, decide S, E without S or F without S when that
//    part is then all painted or all unpainted (the assistant's split rule,
//    with the same usefulness test).
//
// A removal trial undoes every cell whose deduction used the clue, or used a
// cell undone before it (in the order of deduction), then propagates again
// from that sound state. Since the rules are monotone, the result is exactly
// what a solve from an empty board without the clue would reach. Each clue
// keeps the list of deductions that used it, so a trial visits only what
// it undoes and the clues around it, not the whole board.
namespace puzzle_generator {

enum class LogicStrength : std::uint8_t { SingleClue, CluePairs };

class ClueLogic {
public:
    // Clues by cell index, -1 without one; every cell starts undecided.
    ClueLogic(int width, int height, const std::vector<int>& clues, LogicStrength strength);

    // Propagates from the present state to the fixed point. False on a
    // contradiction (the clues admit no filling of the decided cells).
    bool propagate();
    bool isSolved() const { return undecidedCells_ == 0; }
    int undecidedCells() const { return undecidedCells_; }
    int value(int cell) const { return cells_[static_cast<std::size_t>(cell)].value; }
    int clue(int cell) const { return active_[static_cast<std::size_t>(cell)] ? clues_[static_cast<std::size_t>(cell)] : -1; }
    int clueCount() const { return clueCount_; }

    // Decides `cell` as a deduction that used `clues` (cells of clues,
    // `count` of them). For a stronger solver called when this one is stuck.
    // False when it contradicts a decided value.
    bool decide(int cell, int value, const int* clues, int count);

    // Called by tryRemove when propagation stalls before the board is solved:
    // it may decide further cells (with decide) and answers whether it did.
    using StuckHandler = std::function<bool(ClueLogic&)>;
    void setStuckHandler(StuckHandler handler) { stuckHandler_ = std::move(handler); }

    // The board is solved. Takes the clue of `cell` away and keeps that when
    // the board is still solved without it; otherwise puts everything back.
    bool tryRemove(int cell);

    // Work done so far, in clue visits: the generator's budget counts it,
    // because a count is the same on every machine.
    std::int64_t work() const { return work_; }

private:
    static constexpr int maxReasons = 12;
    struct Cell {
        std::int8_t value = -1;
        // More clues than maxReasons: undone by every removal.
        bool fragile = false;
        std::uint8_t reasonCount = 0;
        std::int64_t time = 0;
        int reasons[maxReasons] = {};
    };
    struct Change {
        int cell;
        Cell old;
    };
    // A deduction: the cell, and its time when it was made.
    struct Dependent {
        std::int64_t time;
        int cell;
    };

    void setValue(int cell, int value);
    void enqueueAround(int cell);
    void processClue(int clue);
    void pairClues(int e, int f);
    void decideBlockPart(int clue, int other, bool inOther, int value, int reasonA, int reasonB);
    bool isCurrent(const Dependent& dependent) const;
    void markUndone(std::vector<Dependent>& list, std::int64_t after);
    void revert();
    void compactDependents();
    bool inBlock(int clueCell, int cell) const;

    int width_;
    int height_;
    LogicStrength strength_;
    std::vector<int> clues_;
    std::vector<std::uint8_t> active_;
    int clueCount_ = 0;
    std::vector<Cell> cells_;
    // Per cell, of its block: painted and undecided cells.
    std::vector<std::int8_t> painted_;
    std::vector<std::int8_t> undecided_;
    int undecidedCells_ = 0;
    std::vector<int> queue_;
    std::vector<std::uint8_t> queued_;
    bool contradiction_ = false;
    std::int64_t clock_ = 0;
    // Per clue, the deductions that used it; plus the deductions that may
    // depend on any clue. Entries whose time no longer matches the cell's
    // are stale and dropped when met.
    std::vector<std::vector<Dependent>> dependents_;
    std::vector<Dependent> fragileCells_;
    std::size_t dependentsAdded_ = 0;
    std::vector<Change> journal_;
    bool journaling_ = false;
    std::vector<std::uint8_t> undone_;
    std::vector<int> undoneList_;
    StuckHandler stuckHandler_;
    std::int64_t work_ = 0;
};

} // namespace puzzle_generator
