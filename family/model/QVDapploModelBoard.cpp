#include "family/model/QVDapploModelBoard.h"

#include "generic/utils/QVAppUtils.h"
#include "engine/base/Integer.h"
#include "family/format/QVDapploFormatData.h"
#include "family/format/QVDapploFormatSave.h"
#include "family/model/ClueStepFacts.h"
#include "family/solver/SolverWorkspace.h"
#include "generic/format/QVGenFormatGrid.h"
#include "generic/format/QVGenFormatRow.h"
#include "generic/model/QVGenModelPosition.h"
#include "host/Log.h"

#include <climits>
#include <cmath>
#include <vector>

namespace {

// The row's cell at `col`, read as a decimal integer; `fallback` when the row
// or the cell is missing.
int cellOf(const QVGenFormatRow* row, int col, int fallback, bool* missing = nullptr)
{
    engine::Ref* cell = row ? row->getCells()->objectAtIndex(col) : nullptr;
    if (!cell) {
        if (missing)
            *missing = true;
        return fallback;
    }
    return QVGenFormatRow::cellIntValue(cell);
}

QVGenFormatRow* rowOf(const QVGenFormatGrid* grid, int row) { return grid ? grid->getRows()->at<QVGenFormatRow>(row) : nullptr; }

// The board cells of the block around `index`, in the order
// getCellsAroundCell gives them, without the negative entries of neighbours
// off the board. A copy, made without objects: the caller may change cells
// while it walks them, and the view asks for every clue's block.
QVGenModelBoard::CellsAround blockCells(const QVGenModelBoard& board, int index)
{
    QVGenModelBoard::CellsAround cells;
    for (int cell : board.getCellIndexesAroundCell(index, true, true, true))
        if (cell >= 0)
            cells.add(cell);
    return cells;
}

} // namespace

QVDapploModelBoard::QVDapploModelBoard() = default;

QVDapploModelBoard::~QVDapploModelBoard() = default;

QVDapploModelBoard* QVDapploModelBoard::create() { return engine::autoreleased(new QVDapploModelBoard()); }

bool QVDapploModelBoard::init(QVGenFormatData* data, QVGenFormatSave* save)
{
    if (!QVGenModelBoard::init(data, save))
        return false;
    hints_ = engine::Array::create();
    initCells(data, save);
    validateHistory();
    // A board that opens solved has nothing to undo, whatever queue was
    // left next to its save.
    updatePuzzleSolved();
    setSelectedCell(0, 0);
    setUserSelectedCell(QVGenModelPosition::create(0, 0));
    return true;
}

void QVDapploModelBoard::initCells(QVGenFormatData* genericData, QVGenFormatSave* genericSave)
{
    auto* data = dynamic_cast<QVDapploFormatData*>(genericData);
    auto* save = dynamic_cast<QVDapploFormatSave*>(genericSave);
    int height = data ? data->getDimensions()->getHeight() : 0;
    int width = data ? data->getDimensions()->getWidth() : 0;
    hintsPlain_.clear();
    rowMajorCells_ = false;
    if (height <= 0 || width <= 0) {
        calculateSolvedCellsCount();
        return;
    }
    bool solvedSave = save && save->getSolved();
    int unusableSaved = 0;
    int k = 0;
    hints_->reserve(height * width);
    solutionValues_->reserve(height * width);
    currentValues_->reserve(height * width);
    initialValues_->reserve(height * width);
    cellRows_.reserve(static_cast<std::size_t>(height) * static_cast<std::size_t>(width));
    cellCols_.reserve(static_cast<std::size_t>(height) * static_cast<std::size_t>(width));
    for (int r = 0; r < height; ++r) {
        QVGenFormatRow* clueRow = rowOf(data->getSource(), r);
        QVGenFormatRow* solutionRow = rowOf(data->getSolution(), r);
        QVGenFormatRow* savedRow = solvedSave ? solutionRow : (save ? rowOf(save->getSolution(), r) : nullptr);
        for (int c = 0; c < width; ++c, ++k) {
            // A data record that read well has complete grids; a partial one
            // still gives a whole board, with no clue and an empty solution
            // where cells are missing.
            int clue = cellOf(clueRow, c, -1);
            if (clue < -1 || clue > 9)
                clue = -1;
            int solution = cellOf(solutionRow, c, 0) == 1 ? 1 : 0;
            // Saved cells that are missing (a short row) or hold anything but
            // -1, 0 or 1 open undecided; the rest of the save is kept.
            int current = -1;
            if (savedRow) {
                bool missing = false;
                int value = cellOf(savedRow, c, -1, &missing);
                if (missing || value < -1 || value > 1)
                    ++unusableSaved;
                else
                    current = value;
            }
            hints_->addObject(engine::Integer::valueOf(clue));
            hintsPlain_.push_back(static_cast<std::int8_t>(clue));
            solutionValues_->addObject(engine::Integer::valueOf(solution));
            currentValues_->addObject(engine::Integer::valueOf(current));
            initialValues_->addObject(engine::Integer::valueOf(-1));
            setCellIndex(k, r, c);
        }
    }
    if (unusableSaved > 0)
        host::log(host::LogPriority::Warn, QVAppUtils::getLogTag(),
                  "QVDapploModelBoard::initCells -> %d saved cell(s) missing or out of range open undecided",
                  unusableSaved);
    rebuildCurrentValuesSmall();
    checkRowMajorCells();
    calculateSolvedCellsCount();
    clueStepFacts().markStale();
}

void QVDapploModelBoard::checkRowMajorCells()
{
    // Once per init: a grid left by an earlier initCells of other
    // dimensions, or a cell placed elsewhere, sends the assistant back to
    // reading cell by cell.
    rowMajorCells_ = false;
    int rows = getRowsCount();
    int cols = getColsCount();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (getCellIndex(r, c) != r * cols + c)
                return;
    rowMajorCells_ = true;
    rowMajorLayoutVersion_ = getCellLayoutVersion();
}

bool QVDapploModelBoard::getPlainCells(const std::vector<std::int8_t>*& hints,
                                       const std::vector<std::int8_t>*& values) const
{
    if (!rowMajorCells_ || rowMajorLayoutVersion_ != getCellLayoutVersion())
        return false;
    values = getCurrentValuesSmall();
    if (!values || !hints_ || hintsPlain_.size() != static_cast<std::size_t>(hints_->count()))
        return false;
    hints = &hintsPlain_;
    return true;
}

void QVDapploModelBoard::update(QVGenFormatSave* genericSave)
{
    QVGenModelBoard::update(genericSave);
    auto* save = dynamic_cast<QVDapploFormatSave*>(genericSave);
    if (!save)
        return;
    engine::Array* rows = save->getSolution()->getRows();
    rows->removeAllObjects();
    int rowCount = getRowsCount();
    for (int r = 0; r < rowCount; ++r) {
        int colCount = static_cast<int>(cellIndexGrid_[static_cast<std::size_t>(r)].size());
        engine::Array* cells = engine::Array::createWithCapacity(colCount);
        for (int c = 0; c < colCount; ++c) {
            engine::Ref* value = getCellCurrentObject(getCellIndex(r, c));
            cells->addObject(value ? value : engine::Integer::valueOf(-1));
        }
        rows->addObject(QVGenFormatRow::create(cells));
    }
}

bool QVDapploModelBoard::isCellValueAllowed(engine::Ref* value) const
{
    auto* number = dynamic_cast<engine::Integer*>(value);
    return number && number->getValue() >= -1 && number->getValue() <= 1;
}

QVGenModelPosition* QVDapploModelBoard::getUserSelectedCell() const { return userSelectedCell_; }

void QVDapploModelBoard::setUserSelectedCell(QVGenModelPosition* position)
{
    if (position != userSelectedCell_.get())
        userSelectedCell_ = position;
}

int QVDapploModelBoard::getCellHint(int index) const
{
    // The plain copy while it matches the objects (the view asks for the
    // clue of every cell of the board several times as it builds it).
    if (hints_ && index >= 0 && static_cast<std::size_t>(index) < hintsPlain_.size() &&
        hintsPlain_.size() == static_cast<std::size_t>(hints_->count()))
        return hintsPlain_[static_cast<std::size_t>(index)];
    auto* clue = hints_ ? hints_->at<engine::Integer>(index) : nullptr;
    return clue ? clue->getValue() : -1;
}

engine::Array* QVDapploModelBoard::completeHint(int index, int value, bool record)
{
    engine::Array* changed = engine::Array::create();
    if (getCellHint(index) < 0 && value != -1)
        return changed;
    bool grouped = false;
    // The block is computed once, before any change: the cells around a clue
    // do not move while they are filled.
    for (int cell : blockCells(*this, index)) {
        int current = getCellCurrent(cell);
        bool change = value >= 0 ? current == emptyValue() : current >= 0;
        if (!change)
            continue;
        if (!grouped) {
            startHistoryGroup();
            grouped = true;
        }
        setCellCurrent(cell, value, record, nullptr);
        changed->addObject(engine::Integer::create(cell));
    }
    if (grouped)
        endHistoryGroup();
    return changed;
}

bool QVDapploModelBoard::getCompleteHint(int index, int value) const
{
    if (getCellHint(index) < 0 && value != -1)
        return false;
    for (int cell : blockCells(*this, index)) {
        int current = getCellCurrent(cell);
        if (value >= 0 ? current == emptyValue() : current >= 0)
            return true;
    }
    return false;
}

bool QVDapploModelBoard::isHintFull(int index) const
{
    if (getCellHint(index) < 0)
        return false;
    for (int cell : blockCells(*this, index))
        if (getCellCurrent(cell) < 0)
            return false;
    return true;
}

bool QVDapploModelBoard::isHintCorrect(int index) const
{
    if (getCellHint(index) < 0)
        return false;
    for (int cell : blockCells(*this, index)) {
        int current = getCellCurrent(cell);
        if (current >= 0 && current != getCellSolution(cell))
            return false;
    }
    return true;
}

int QVDapploModelBoard::getHintFillCount(int index, int value) const
{
    if (getCellHint(index) < 0)
        return 0;
    int count = 0;
    for (int cell : blockCells(*this, index))
        if (getCellCurrent(cell) == value)
            ++count;
    return count;
}

int QVDapploModelBoard::autoCompleteValue(int index) const
{
    int clue = getCellHint(index);
    if (clue == 0)
        return 0;
    if (clue == 9)
        return 1;
    if (clue != 6 && clue != 4)
        return -2;
    QVGenModelPosition* place = getCellPosition(index);
    int lastRow = getRowsCount() - 1;
    int lastCol = getColsCount() - 1;
    bool topOrBottom = place->getRow() == 0 || place->getRow() == lastRow;
    bool leftOrRight = place->getCol() == 0 || place->getCol() == lastCol;
    if (clue == 6)
        return topOrBottom || leftOrRight ? 1 : -2;
    return topOrBottom && leftOrRight ? 1 : -2;
}

bool QVDapploModelBoard::checkAutoCompleteHints() const
{
    int count = getCellsCount();
    for (int i = 0; i < count; ++i) {
        int value = autoCompleteValue(i);
        if (value != -2 && getCompleteHint(i, value))
            return true;
    }
    return false;
}

void QVDapploModelBoard::autoCompleteHints()
{
    if (!checkAutoCompleteHints())
        return;
    startHistoryGroup();
    int count = getCellsCount();
    for (int i = 0; i < count; ++i) {
        int value = autoCompleteValue(i);
        if (value != -2)
            completeHint(i, value, true);
    }
    endHistoryGroup();
}

int QVDapploModelBoard::moveFullId(int distance, int category, int rank, int occurrence)
{
    // Wraps instead of overflowing for values no move ever has.
    unsigned id = static_cast<unsigned>(category) * 1000000u + static_cast<unsigned>(distance) * 100u +
                  static_cast<unsigned>(occurrence);
    return static_cast<int>(id);
}

int QVDapploModelBoard::cellsDistance(int row1, int col1, int row2, int col2)
{
    long long dr = static_cast<long long>(row1) - row2;
    long long dc = static_cast<long long>(col1) - col2;
    double squared = static_cast<double>(dr) * static_cast<double>(dr) + static_cast<double>(dc) * static_cast<double>(dc);
    // Rounding of the square root may land just below a whole number;
    // correct it against the exact square.
    long long root = static_cast<long long>(std::sqrt(squared));
    while (root > 0 && static_cast<double>(root) * static_cast<double>(root) > squared)
        --root;
    while (static_cast<double>(root + 1) * static_cast<double>(root + 1) <= squared)
        ++root;
    return root > INT_MAX ? INT_MAX : static_cast<int>(root);
}
