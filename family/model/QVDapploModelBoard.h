#pragma once

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "family/solver/SolverBoard.h"
#include "generic/model/QVGenModelBoard.h"

#include <cstdint>
#include <memory>
#include <vector>

class ClueStepFacts;
class NextMoveData;
class QVGenModelPosition;
class SolverWorkspace;

// The board of the Dapplo family. Some cells carry a clue from 0 to 9: the
// number of painted cells in the clue's block (the clue cell and its in-grid
// neighbours). Current values are 1 painted, 0 marked unpainted and -1
// undecided; solution values are 1 and 0.
//
// Blocks come from getCellsAroundCell(index, true, true, true): entries of
// neighbours off the board are negative and every clue operation skips them.
class QVDapploModelBoard : public QVGenModelBoard, public SolverBoard {
public:
    QVDapploModelBoard();
    ~QVDapploModelBoard() override;
    // Autoreleased.
    static QVDapploModelBoard* create();

    // `data` is a QVDapploFormatData and `save` a QVDapploFormatSave (either
    // may be null, which gives a board without cells or without progress).
    // Fills the cells, checks the loaded history against the board (and
    // empties it for a board that opens solved), then selects (0, 0).
    bool init(QVGenFormatData* data, QVGenFormatSave* save) override;
    // The header fields, then one grid row per board row of current values.
    void update(QVGenFormatSave* save) override;
    // -1, 0 and 1 only.
    bool isCellValueAllowed(engine::Ref* value) const override;
    // The generic writers, with the assistant's clue-step facts told of
    // every value they write (bodies beside the assistant's).
    void setCellCurrentObject(int index, engine::Ref* value, bool record, QVGenObjectXml* payload) override;
    void clear() override;
    void solve() override;

    // The assistant, with its bodies in QVDapploModelBoardHints.cpp.
    // They read userSelectedCell and keep the answer with
    // setCurrentMoveHintData.
    // Runs findoutNextMoves, keeps its answer (null included) as the current
    // move hint and returns its category, -1 without a move.
    int getNextMoveHintCategory() override;
    // The best next move for the board as it is now, or null. Autoreleased.
    NextMoveData* findoutNextMoves();
    // Makes the next request work its answer out again instead of repeating
    // the last one (the facts kept about the cells stay), so that one
    // request can be timed on an unchanged board.
    void forgetLastHintAnswer();
    // Whether a move with the same rank, paints and crosses, in the same
    // order, is already stored under an earlier occurrence of M's distance
    // and category.
    bool isMoveExists(NextMoveData* move, int occurrence, engine::IntDictionary* movesById);

    virtual QVGenModelPosition* getUserSelectedCell() const;
    // Does nothing when given the position already held; null allowed.
    virtual void setUserSelectedCell(QVGenModelPosition* position);
    // The move hint found last; null when none.
    NextMoveData* getCurrentMoveHintData() const;
    void setCurrentMoveHintData(NextMoveData* data);

    void initCells(QVGenFormatData* data, QVGenFormatSave* save);

    // The clue of the cell, 0 to 9; -1 without a clue or outside the board.
    int getCellHint(int index) const;
    // Plain copies of the clues (as getCellHint answers them) and of the
    // current values (getCurrentValuesSmall), by index, for the assistant,
    // which reads the whole board on every request. True only while the
    // cells are numbered row by row from the top-left cell, as initCells
    // numbers them (getCellIndex(row, column) is row * getColsCount() +
    // column), and both copies match the objects; read cell by cell
    // otherwise. Indexes past the end of a copy have no clue and no value.
    bool getPlainCells(const std::vector<std::int8_t>*& hints, const std::vector<std::int8_t>*& values) const;
    // Sets the undecided cells of the block to `value` (a negative value sets
    // the decided ones back to undecided) as one history group; decided cells
    // are never overwritten by a decided value. Without a clue only -1 is
    // accepted. Autoreleased array of the indexes changed, in block order.
    engine::Array* completeHint(int index, int value, bool record);
    // Whether completeHint with the same arguments would change a cell.
    bool getCompleteHint(int index, int value) const;
    // A clue whose block is wholly decided.
    bool isHintFull(int index) const;
    // A clue whose decided block cells all equal the solution.
    bool isHintCorrect(int index) const;
    // Block cells whose current value equals `value`; 0 without a clue.
    int getHintFillCount(int index, int value) const;
    // Whether autoCompleteHints would change a cell.
    bool checkAutoCompleteHints() const;
    // Completes every block whose clue allows a single filling (0 anywhere,
    // 9 anywhere, 6 on an edge, 4 in a corner) as one undo step.
    void autoCompleteHints();

    // category * 1000000 + distance * 100 + occurrence (rank unused).
    static int moveFullId(int distance, int category, int rank, int occurrence);
    // Euclidean distance truncated toward zero.
    static int cellsDistance(int row1, int col1, int row2, int col2);

    // The board as the solver reads it, through this board's own getters.
    int solverColsCount() const override { return getColsCount(); }
    int solverRowsCount() const override { return getRowsCount(); }
    int solverCellIndex(int row, int column) const override { return getCellIndex(row, column); }
    int solverCellHint(int index) const override { return getCellHint(index); }
    int solverCellCurrent(int index) const override { return getCellCurrent(index); }
    bool solverPlainCells(const std::vector<std::int8_t>*& hints,
                          const std::vector<std::int8_t>*& values) const override
    {
        return getPlainCells(hints, values);
    }

    // The current move hint as the generic board offers it to the hosts'
    // tools (bodies in QVDapploModelBoardMoveHint.cpp): setUserSelectedCell,
    // the move's fields as `dapplo hint` prints them (category, rank,
    // clueIndex, distance, fullId, anchor, paints, crosses, cells),
    // commitNextMove, and setCurrentMoveHintData(nullptr).
    void setHintUserCell(QVGenModelPosition* position) override;
    MoveHintFields getCurrentMoveHintFields() const override;
    bool commitCurrentMoveHint() override;
    void dropCurrentMoveHint() override;

protected:
    // The value with which auto-completion fills the block of the clue at
    // `index`, or -2 when the clue allows more than one filling.
    int autoCompleteValue(int index) const;
    // Sets rowMajorCells_ from the index grid as it is now.
    void checkRowMajorCells();

    engine::RefPtr<engine::Array> hints_;
    // The clues of hints_ as numbers, filled by initCells, and whether
    // initCells found its index grid row by row (as of the layout version
    // kept beside it).
    std::vector<std::int8_t> hintsPlain_;
    bool rowMajorCells_ = false;
    unsigned rowMajorLayoutVersion_ = 0;
    engine::RefPtr<QVGenModelPosition> userSelectedCell_;
    // Held as a plain object so that this header needs no solver header; the
    // accessors convert.
    engine::RefPtr<engine::Ref> currentMoveHintData_;

private:
    // findoutNextMoves from the kept facts, or from a scan of the board
    // where they cannot be kept; both end in searchedMove when no clue
    // equation decides its cells.
    NextMoveData* findoutNextMovesFrom(const ClueStepFacts& facts, int row, int column);
    NextMoveData* findoutNextMovesByScan(int row, int column);
    // `openClues`: the clues with undecided cells in cell order, as the
    // facts keep them; null to find them on the whole board.
    NextMoveData* searchedMove(class DapploEqSolver& solver, int row, int column,
                               const std::vector<int>* openClues = nullptr);
    // What the assistant keeps about the board between requests: the
    // clue-step facts (a cache whose every answer equals a fresh scan's,
    // see ClueStepFacts) and the last answer with what it was asked for.
    ClueStepFacts& clueStepFacts();
    std::unique_ptr<ClueStepFacts> clueStepFacts_;
    // The solver's scratch tables for this board's requests (kept for
    // their capacity, and SplitReach's cache of facts, see SplitReach.cpp).
    SolverWorkspace& solverWorkspace();
    std::unique_ptr<SolverWorkspace> solverWorkspace_;
    struct LastAnswer {
        bool valid = false;
        unsigned long long generation = 0;
        int row = 0;
        int column = 0;
        engine::RefPtr<engine::Ref> move;
    };
    LastAnswer lastAnswer_;
};
