#pragma once

#include "family/solver/CellChanges.h"
#include "family/solver/SolverCells.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// A copy of a keeper's cells, brought up to date from the keeper's log of
// the cells written (CellChanges) in proportion to what changed, and
// otherwise by comparing the values. It is a cache of the cells and nothing
// more: after sync it holds exactly the cells it was given.
class CellsMirror {
public:
    // Brings the copy to `cells`, whose keeper's log is `changes` (or none).
    // Calls changed(index) once for every cell whose value differed from the
    // copy's, and returns true; returns false, calling nothing, when the copy
    // was made anew instead (another size or other clues).
    template <class Changed>
    bool sync(const SolverCells& cells, const CellChanges& changes, Changed&& changed);

    const SolverCells& cells() const { return copy_; }

    // The copy, handed to a solver for one search and given back after it
    // unchanged; a copy not given back is made anew by the next sync.
    SolverCells lend() { return std::move(copy_); }
    void giveBack(SolverCells cells) { copy_ = std::move(cells); }

private:
    bool sameShape(const SolverCells& cells) const
    {
        return copy_.width == cells.width && copy_.height == cells.height &&
               copy_.values.size() == cells.values.size() && copy_.hints.size() == cells.hints.size();
    }
    template <class Changed>
    void follow(const SolverCells& cells, std::size_t index, Changed& changed)
    {
        if (copy_.values[index] == cells.values[index])
            return;
        copy_.values[index] = cells.values[index];
        changed(static_cast<int>(index));
    }

    SolverCells copy_;
    // The log the copy followed last, and how much of it.
    std::uint64_t epoch_ = 0;
    std::size_t seen_ = 0;
};

template <class Changed>
bool CellsMirror::sync(const SolverCells& cells, const CellChanges& changes, Changed&& changed)
{
    std::size_t logged = changes.written ? changes.written->size() : 0;
    // Within the epoch the copy followed, only the cells logged since then
    // can differ (and neither the size nor the clues).
    if (changes.epoch != 0 && changes.epoch == epoch_ && seen_ <= logged && sameShape(cells)) {
        for (std::size_t k = seen_; k < logged; ++k) {
            int index = (*changes.written)[k];
            if (index >= 0 && static_cast<std::size_t>(index) < copy_.values.size())
                follow(cells, static_cast<std::size_t>(index), changed);
        }
        seen_ = logged;
        return true;
    }
    epoch_ = changes.epoch;
    seen_ = logged;
    if (!sameShape(cells) || copy_.hints != cells.hints) {
        copy_ = cells;
        return false;
    }
    // Blocks of values compared at once: most of the board is as it was.
    constexpr std::size_t kBlock = 64;
    std::size_t count = cells.values.size();
    for (std::size_t start = 0; start < count; start += kBlock) {
        std::size_t end = std::min(start + kBlock, count);
        if (std::equal(cells.values.begin() + static_cast<std::ptrdiff_t>(start),
                       cells.values.begin() + static_cast<std::ptrdiff_t>(end),
                       copy_.values.begin() + static_cast<std::ptrdiff_t>(start)))
            continue;
        for (std::size_t index = start; index < end; ++index)
            follow(cells, index, changed);
    }
    return true;
}
