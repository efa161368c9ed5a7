#pragma once

#include "engine/base/RefPtr.h"
#include "family/solver/DapploEquation.h"
#include "family/solver/SolverCells.h"

#include <vector>

class SolverBoard;

// An ordered set of equations and the board they describe. The order is
// significant: every search walks the equations from the first, and the
// first match wins, so it decides which move is hinted.
class EqSystem : public engine::Ref {
public:
    // Autoreleased, empty.
    static EqSystem* create();
    ~EqSystem() override;

    int count() const { return static_cast<int>(equations_.size()); }
    // Null out of range.
    DapploEquation* get(int i) const;
    void addEquation(DapploEquation* equation);
    // Removes that object (by identity) wherever it is; nothing when absent.
    void removeEquation(DapploEquation* equation);
    // Drops every equation without variables; the others keep their order.
    void removeEmptyEquations();

    // The board the clue equations are built from; null allowed. Not
    // retained: the caller keeps it alive while the solver runs.
    void setBoard(const SolverBoard* board);
    const SolverBoard* getBoard() const { return board_; }
    // The board as the assistant reads it (refreshed from the board object
    // by collectEquations); tests and tools without a board set it directly.
    const SolverCells& getCells() const { return cells_; }
    void setCells(SolverCells cells) { cells_ = std::move(cells); }
    // Hands the cells back (to whoever lent them to setCells) and leaves
    // none; the solver is not to search after it.
    SolverCells takeCells() { return std::move(cells_); }

protected:
    EqSystem() = default;

    std::vector<engine::RefPtr<DapploEquation>> equations_;
    // Not retained: a solver lives inside one request on the board.
    const SolverBoard* board_ = nullptr;
    SolverCells cells_;
};
