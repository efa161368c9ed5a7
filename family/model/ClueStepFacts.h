#pragma once

#include "family/solver/CellChanges.h"
#include "family/solver/SolverCells.h"

#include <cstdint>
#include <vector>

// What the first search of a hint request finds on clue equations alone
// (see ClueStepScan), kept up to date as cells change instead of read from
// the whole board on every request: per clue, the painted and the
// undecided cells of its block; the clues whose equation decides its cells
// (the steps) and those the board contradicts, as flags and counts; the
// clues with undecided cells (those the search makes equations of); and the
// board's cells as the assistant reads them.
//
// This is a cache of facts about the board, nothing more: every answer it
// gives is the one a fresh scan of the board as it is now gives. The board
// tells it of every cell written (before and after the write, so that a
// request made while the change is being announced sees it too) and of
// every moment its values are rebuilt (init, clear, solve), after which the
// facts are rebuilt from the board on the next request.
class ClueStepFacts {
public:
    enum class Outcome { NoEquation, Contradiction, Steps, NoStep };

    // The facts are out of date until the next sync.
    void markStale() { stale_ = true; }
    // A write of `index` begins, or has ended (the facts follow it then).
    void writeBegins(int index) { pending_.push_back(index); }
    void writeEnded(const class QVDapploModelBoard& board, int index);

    // Brings the facts up to the board's present values; false when the
    // board cannot be read in plain form (the caller scans it instead).
    bool sync(const class QVDapploModelBoard& board);

    // Valid after a successful sync.
    const SolverCells& cells() const { return cells_; }
    Outcome outcome() const;
    long long stepCount() const { return steps_; }
    // Grows with every change of a value the facts see and every rebuild.
    unsigned long long generation() const { return generation_; }
    // The cells whose values changed since the cells were last rebuilt (or
    // since the log was last dropped, see CellChanges), for what follows
    // the same cells.
    CellChanges changes() const { return {epoch_, &written_}; }
    // The step clue nearest to (row, column) by the truncated distance of
    // the hints, the lowest index among equally near ones; -1 without a
    // step. Searches outward, so a near step costs a few hundred cells
    // whatever the size of the board.
    int nearestStep(int row, int column) const;
    // The clues whose block has undecided cells (those the search makes
    // equations of), in cell order, in place of `clues`' contents: a walk
    // over a bit per cell, not over the blocks.
    void collectOpenClues(std::vector<int>& clues) const;
    // The same for the clues at a Chebyshev distance from `inner` to
    // `outer` from (row, column) only (the clues
    // DapploEqSolver::collectClueEquationsAround makes equations of).
    void collectOpenCluesAround(int row, int column, int inner, int outer, std::vector<int>& clues) const;

private:
    // The board's plain values when they match the facts' size.
    const std::vector<std::int8_t>* plainValues(const QVDapploModelBoard& board) const;
    void rebuild(const QVDapploModelBoard& board);
    void syncCell(int index, std::int8_t value);
    void classify(int clueCell, int sign);
    void countBlock(int clueCell);
    // Appends the open clues of cells begin..end - 1.
    void appendOpenClues(std::size_t begin, std::size_t end, std::vector<int>& clues) const;

    SolverCells cells_;
    // Per cell: of its block, the painted and the undecided cells (kept for
    // clue cells only), and whether it is a step clue.
    std::vector<std::int8_t> painted_;
    std::vector<std::int8_t> open_;
    std::vector<std::uint8_t> isStep_;
    // A bit per cell, set for the clues with undecided cells.
    std::vector<std::uint64_t> openClues_;
    long long equations_ = 0;
    long long contradictions_ = 0;
    long long steps_ = 0;
    std::vector<int> pending_;
    // The log of changes() and its epoch.
    std::vector<int> written_;
    std::uint64_t epoch_ = 0;
    bool stale_ = true;
    unsigned long long generation_ = 0;
};
