#pragma once

#include "family/solver/CellsMirror.h"

#include <memory>

struct PassTables;
struct NoMoveClosure;
struct SplitReachTables;

// The scratch tables of the hint search: the pass tables of DapploEqSolver,
// the closure of NoMoveProof and the contents SplitReach looks at. They keep
// their capacity from one pass to the next and from one request to the
// next, so that after the first searches a pass allocates nothing but the
// equations it derives. SplitReach's also keep what it found of the cells
// it was last given (a cache whose every answer is a fresh search's); the
// pass tables keep the contents found to give rule 3 nothing with cells
// (facts of the contents alone) and the arrays of the last simple-mode
// search's passes, whose equations they keep alive until the next one
// (see DapploEqSolver::splitEquations).
//
// Whoever searches owns one: a board keeps one for its hint requests, and a
// solver given none makes its own. Nothing else of a search is shared, so
// searches with workspaces of their own may be interleaved (another board's
// search run in the middle of a pass). Threads would need more: the
// equations are autoreleased into the engine's one pool stack.
class SolverWorkspace {
public:
    SolverWorkspace();
    ~SolverWorkspace();
    SolverWorkspace(const SolverWorkspace&) = delete;
    SolverWorkspace& operator=(const SolverWorkspace&) = delete;

    // Each made on first use (bodies beside the code that uses them).
    PassTables& passTables();
    NoMoveClosure& noMoveClosure();
    SplitReachTables& splitReachTables();
    // The cells of the requests, kept up to date from the board's log of
    // the cells written and lent to their solvers (EqSystem::setCells and
    // takeCells), instead of a copy of the whole board per solver.
    CellsMirror& searchCells() { return searchCells_; }

private:
    struct PassTablesDeleter {
        void operator()(PassTables* tables) const;
    };
    struct NoMoveClosureDeleter {
        void operator()(NoMoveClosure* closure) const;
    };
    struct SplitReachTablesDeleter {
        void operator()(SplitReachTables* tables) const;
    };
    std::unique_ptr<PassTables, PassTablesDeleter> passTables_;
    std::unique_ptr<NoMoveClosure, NoMoveClosureDeleter> noMoveClosure_;
    std::unique_ptr<SplitReachTables, SplitReachTablesDeleter> splitReachTables_;
    CellsMirror searchCells_;
};
