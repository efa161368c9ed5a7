#pragma once

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class QVGenFormatData;
class QVGenFormatSave;
class QVGenModelCellHistoryNode;
class QVGenModelHistory;
class QVGenModelPosition;
class QVGenObjectXml;

// The family-independent model of a puzzle board: cells numbered 0 to n-1 row
// by row, each with a solution and a current value (integer objects), the
// map between indexes and row/column places, counters that make "solved" and
// "filled" cheap, the selected cell, and the undo history with its groups.
//
// Every change of a cell goes through setCellCurrentObject, which records it,
// keeps the counters and posts "modelboard_cellChanged" last: an observer
// always sees counters and history already up to date. A family derives from
// this class and fills the cells in its own init.
class QVGenModelBoard : public engine::Ref {
public:
    // One field of a move of the family's assistant: a number, or a list of
    // cell indexes.
    struct MoveHintField {
        std::string name;
        std::variant<int, std::vector<int>> value;
    };
    using MoveHintFields = std::vector<MoveHintField>;

    QVGenModelBoard();
    ~QVGenModelBoard() override;

    virtual bool getIsInUndoUpdate() const;
    virtual bool getIsInRedoUpdate() const;
    // Rows of the index grid; columns of its row 0 (0 without rows).
    virtual int getRowsCount() const;
    virtual int getColsCount() const;
    virtual int getCellsCount() const;
    // Every cell equals its solution (true for a board without cells).
    virtual bool getIsSolved() const;
    // No decided cell and nothing in the history, not even undone entries.
    virtual bool getIsCleared() const;
    virtual bool getIsFilled() const;
    virtual bool getIsEmpty() const;
    // -2147483648: no value (missing index, or an object that is no integer).
    virtual int nullValue() const;
    // -1: an undecided cell.
    virtual int emptyValue() const;
    // -2147483648: no such cell.
    virtual int nullIndex() const;

    // Keeps both records and creates the history, which loads the undo queue
    // of the main puzzle (so the main puzzle must be set first; without one
    // the history lives in memory only). The family fills the cells after it.
    virtual bool init(QVGenFormatData* data, QVGenFormatSave* save);
    // Fills the header part of `save` from the record held so far and the
    // main puzzle, then holds `save` instead.
    virtual void update(QVGenFormatSave* save);
    virtual bool hasExtraUserChange() const;
    virtual void updateExtraUserChange();
    // Back to the initial values, history emptied; posts "modelboard_cleared"
    // only (no cell notifications).
    virtual void clear();
    // The whole solution, history emptied; posts "modelboard_solved" only.
    virtual void solve();
    // Null for an index outside the board.
    virtual engine::Ref* getCellSolutionObject(int index) const;
    virtual engine::Ref* getCellCurrentObject(int index) const;
    // Ignores indexes outside the board and values equal to the current one.
    virtual void setCellCurrentObject(int index, engine::Ref* value, bool record, QVGenObjectXml* payload);
    virtual bool getIsCellSolved(int index) const;
    virtual bool getIsCellFilled(int index) const;
    // Decided cells that contradict the solution; undecided cells never count.
    virtual int getErrorsInPuzzle() const;
    // -1 here; the family's assistant overrides it.
    virtual int getNextMoveHintCategory();
    virtual void actualUndo(QVGenModelCellHistoryNode* node);
    virtual void actualRedo(QVGenModelCellHistoryNode* node);
    virtual void calculateSolvedCellsCount();
    // Empties the history once the board is solved: a completed puzzle has
    // nothing to undo.
    virtual void updatePuzzleSolved();
    // Whether a value read back from the history file can be put into a cell
    // of this board; the family narrows it to its own values. Here: any
    // integer object.
    virtual bool isCellValueAllowed(engine::Ref* value) const;

    // --- beyond the slot-ordered operations: the move the family's
    // assistant keeps, as the hosts' tools ask for it, show it and carry it
    // out (`dapplo hint` and `solve`, the scripted host's hint commit). A
    // board without an assistant keeps no move: here they do nothing.
    // The cell a move's distance is measured from, the one the player
    // touched last (null allowed; a place off the board is kept as given).
    virtual void setHintUserCell(QVGenModelPosition* position);
    // The move getNextMoveHintCategory found last, field by field in the
    // family's order; empty when none is kept.
    virtual MoveHintFields getCurrentMoveHintFields() const;
    // Carries out the kept move as a tap on the shown hint does (one undo
    // step); false, changing nothing, when none is kept.
    virtual bool commitCurrentMoveHint();
    // Forgets the kept move.
    virtual void dropCurrentMoveHint();

    // The integer of the cell's object; nullValue when there is none.
    int getCellSolution(int index) const;
    int getCellCurrent(int index) const;
    void setCellCurrent(int index, int value, bool record, QVGenObjectXml* payload);

    // nullIndex for a place off the board.
    int getCellIndex(int row, int col) const;
    int getCellIndex(const QVGenModelPosition* position) const;
    int getCellIndexOffset(int rowOffset, int colOffset, int index) const;
    // Autoreleased; the shared null position for an index that does not exist.
    QVGenModelPosition* getCellPosition(int index) const;
    // The same (row, column) without making an object, for loops over
    // every cell of a large board; none where getCellPosition gives the
    // null position.
    std::optional<std::pair<int, int>> getCellPlace(int index) const;
    void setCellIndex(int index, int row, int col);
    // Autoreleased array of integer objects: self, then below, right, above,
    // left, then below-right, below-left, above-right, above-left, as the
    // flags ask. Neighbours off the board are present as nullIndex; empty for
    // an index outside the board.
    engine::Array* getCellsAroundCell(int index, bool orthogonal, bool diagonal, bool self) const;
    // The same indexes in the same order, held in place: for the loops that
    // walk the blocks of every cell of a large board, which must not make
    // objects.
    struct CellsAround {
        std::array<int, 9> cells{};
        int count = 0;
        const int* begin() const { return cells.data(); }
        const int* end() const { return cells.data() + count; }
        void add(int cell) { cells[static_cast<std::size_t>(count++)] = cell; }
    };
    CellsAround getCellIndexesAroundCell(int index, bool orthogonal, bool diagonal, bool self) const;

    // A place off the board may be selected; its index is then nullIndex.
    void setSelectedCell(int row, int col);
    void setSelectedCell(const QVGenModelPosition* position);
    int getSelectedCellIndex() const;
    QVGenModelPosition* getSelectedCell() const;

    // Groups make several changes one undo step; they nest. open continues
    // the group that closed last, when the newest entry closes a group. An
    // end without an open group changes nothing in the history.
    void openHistoryGroup();
    void startHistoryGroup();
    void endHistoryGroup();
    // Undoes the newest change or group; with `trim`, the undone entries are
    // dropped for good (no redo). Inside an open group it undoes the group's
    // own changes one at a time and stops at the group's start.
    void undo(bool trim);
    // The mirror image of undo: the next change or group.
    void redo();
    bool hasUndo() const;
    bool hasRedo() const;
    bool getIsInGroupUpdate() const;
    bool hasSave() const;
    // Autoreleased; the current value of every erroneous cell, in index order.
    engine::Array* getErrorCells() const;

    void dispatchEvent(std::string_view name);
    void dispatchEvent(std::string_view name, int cellIndex, engine::Ref* oldValue, engine::Ref* newValue);

    QVGenFormatData* getFormatData() const;
    QVGenFormatSave* getFormatSave() const;
    // Null before init.
    QVGenModelHistory* getHistory() const;
    int getGroupDepth() const { return groupDepth_; }

    // Every cell's current value as one byte, by index: the value itself
    // from -127 to 127, -128 for any other value and for an object that is
    // no integer. A copy kept beside the objects by the writers of this
    // class (init, clear, solve, setCellCurrentObject), for readers that
    // sweep the whole board on every request, as the assistant does. Null
    // while it does not match the objects: a class that fills
    // currentValues_ itself calls rebuildCurrentValuesSmall afterwards.
    const std::vector<std::int8_t>* getCurrentValuesSmall() const;
    // Grows on init and on every setCellIndex: a reader that has checked the
    // index grid once knows it still holds while this number stays the same.
    unsigned getCellLayoutVersion() const { return cellLayoutVersion_; }
    int getSolvedCellsCount() const { return solvedCellsCount_; }
    int getFilledCellsCount() const { return filledCellsCount_; }

protected:
    // Discards the whole loaded queue, with a warning, when one of its cell
    // entries names a cell outside the board or a value the board cannot
    // hold: an undo must never write such a value. Families call it once
    // their cells exist.
    // A board without cells (its puzzle file could not be read) leaves the
    // queue file alone instead: its history lives in memory only, empty.
    // Group markers without a partner are dropped.
    void validateHistory();

    void validateHistoryGroups();

    // Refills the byte copy of the current values from currentValues_.
    void rebuildCurrentValuesSmall();

    // The (row, column) recorded for the index; none for an index without one.
    std::optional<std::pair<int, int>> placeOf(int index) const;

    engine::RefPtr<QVGenFormatData> formatData_;
    engine::RefPtr<QVGenFormatSave> formatSave_;
    int solvedCellsCount_ = 0;
    int filledCellsCount_ = 0;
    engine::RefPtr<QVGenModelHistory> history_;
    int groupDepth_ = 0;
    // How many of the open groups (the outermost ones) lost their start
    // marker when the history was emptied by a solving change; closing them
    // adds no end marker. Never more than groupDepth_.
    int unmarkedGroups_ = 0;
    engine::RefPtr<engine::Array> solutionValues_;
    engine::RefPtr<engine::Array> currentValues_;
    engine::RefPtr<engine::Array> initialValues_;
    // Where the cells are, as plain numbers: cellIndexGrid_[row][col] is the
    // index of the cell there (gapIndex in the gaps of a sparse layout), and
    // cellRows_[index], cellCols_[index] its place (-1 in the gaps). Only the
    // lookups below read them, and as integer objects a board of a million
    // cells would hold three million objects for them.
    static constexpr int gapIndex = -2147483648;
    std::vector<std::vector<int>> cellIndexGrid_;
    std::vector<int> cellRows_;
    std::vector<int> cellCols_;
    // False before init: setCellIndex records nothing then.
    bool hasCellLayout_ = false;
    bool isInUndoUpdate_ = false;
    bool isInRedoUpdate_ = false;
    int selectedRow_ = -1;
    int selectedCol_ = -1;
    std::vector<std::int8_t> currentValuesSmall_;
    unsigned cellLayoutVersion_ = 0;
};
