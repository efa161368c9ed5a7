#pragma once

#include <cstdint>
#include <vector>

// The cells whose values the keeper of a SolverCells has written since a
// point, so that what follows the same cells (SplitReach's tables, the
// copy the solvers of a request are lent) looks at those cells only
// instead of comparing the whole board on every request.
//
// `epoch` names one run of the log and is unique in the process: the keeper
// begins a new one whenever its cells change in any other way (other size,
// other clues, values read anew) and whenever it drops a log grown long.
// Within an epoch only the values of the cells in `written` have changed,
// and nothing but them: a cell may be there more than once, and a value
// written back to what it was is there too. Epoch 0 is no log at all.
struct CellChanges {
    std::uint64_t epoch = 0;
    const std::vector<int>* written = nullptr;

    // An epoch no other log of the process has had.
    static std::uint64_t newEpoch();
};
