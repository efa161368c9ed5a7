/*
 * Holds the state of a puzzle board: solution, current and initial values by cell index, the
 * layout that maps places to indexes, the selection and the undo history. Changes to single cells
 * go through setCellCurrentObject, which records history, keeps the solved and filled counters in
 * step and posts a notification. Undo and redo collect nodes from the history and replay them
 * through that same method without recording. Groups are pairs of markers in the history, with
 * groupDepth_ counting the open ones. init must run before the layout is filled, and
 * validateHistory judges a history against the finished board.
 */
#include "generic/model/QVGenModelBoard.h"

#include "generic/utils/QVAppUtils.h"
#include "engine/base/Integer.h"
#include "engine/base/NotificationCenter.h"
#include "generic/format/QVGenFormatCode.h"
#include "generic/format/QVGenFormatData.h"
#include "generic/format/QVGenFormatHeader.h"
#include "generic/format/QVGenFormatSave.h"
#include "generic/model/QVGenModelCellHistoryNode.h"
#include "generic/model/QVGenModelHistory.h"
#include "generic/model/QVGenModelHistoryNode.h"
#include "generic/model/QVGenModelNotifications.h"
#include "generic/model/QVGenModelPosition.h"
#include "generic/model/QVGenModelUpdateNotification.h"
#include "generic/model/QVGenModelUtils.h"
#include "generic/model/QVGenObjectXml.h"
#include "generic/model/QVGenPuzzle.h"
#include "host/Log.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <optional>
#include <utility>
#include <vector>

namespace {

int intValueOf(const engine::Ref* object, int fallback)
{
    auto* number = dynamic_cast<const engine::Integer*>(object);
    return number ? number->getValue() : fallback;
}

// A value as getCurrentValuesSmall holds it.
std::int8_t smallValueOf(const engine::Ref* object)
{
    // Everything a byte cannot carry becomes -128, which tells readers to ask the object instead.
    // So -1 stays -1 and 127 stays 127, but 128, -128 and an object that is not an integer all
    // give -128.
    int value = intValueOf(object, INT_MIN);
    return value >= -127 && value <= 127 ? static_cast<std::int8_t>(value) : std::int8_t{-128};
}

const char* logTag() { return QVAppUtils::getLogTag(); }

bool isIndexIn(const engine::Array* array, int index) { return array && index >= 0 && index < array->count(); }

// "%FT%TZ" of the present moment in UTC; "" when it cannot be formatted.
engine::String* utcNow()
{
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    char text[64];
    if (!gmtime_r(&now, &parts) || std::strftime(text, sizeof text, "%FT%TZ", &parts) == 0)
        return engine::String::create("");
    return engine::String::create(text);
}

} // namespace

QVGenModelBoard::QVGenModelBoard() = default;

QVGenModelBoard::~QVGenModelBoard() = default;

bool QVGenModelBoard::getIsInUndoUpdate() const { return isInUndoUpdate_; }

bool QVGenModelBoard::getIsInRedoUpdate() const { return isInRedoUpdate_; }

int QVGenModelBoard::getRowsCount() const { return static_cast<int>(cellIndexGrid_.size()); }

int QVGenModelBoard::getColsCount() const
{
    return cellIndexGrid_.empty() ? 0 : static_cast<int>(cellIndexGrid_.front().size());
}

int QVGenModelBoard::getCellsCount() const { return solutionValues_ ? solutionValues_->count() : 0; }

// Compares counters instead of walking the cells, so it is right only while every change of values
// updates or recounts them. A board without cells counts as solved, since 0 equals 0.
bool QVGenModelBoard::getIsSolved() const { return solvedCellsCount_ == getCellsCount(); }

bool QVGenModelBoard::getIsCleared() const
{
    return filledCellsCount_ == 0 && (!history_ || history_->getLength() == 0);
}

bool QVGenModelBoard::getIsFilled() const { return filledCellsCount_ == getCellsCount(); }

bool QVGenModelBoard::getIsEmpty() const { return filledCellsCount_ == 0; }

int QVGenModelBoard::nullValue() const { return INT_MIN; }

int QVGenModelBoard::emptyValue() const { return -1; }

int QVGenModelBoard::nullIndex() const { return INT_MIN; }

bool QVGenModelBoard::init(QVGenFormatData* data, QVGenFormatSave* save)
{
    formatData_ = data;
    formatSave_ = save;
    int height = data ? data->getDimensions()->getHeight() : 0;
    cellIndexGrid_.clear();
    cellIndexGrid_.reserve(static_cast<std::size_t>(height > 0 ? height : 0));
    // setCellIndex ignores calls until this is set. Only space for the rows was reserved above, so
    // getRowsCount stays 0 until cells are placed.
    hasCellLayout_ = true;
    solutionValues_ = engine::Array::create();
    currentValues_ = engine::Array::create();
    currentValuesSmall_.clear();
    // Goes up here and in setCellIndex, so a result worked out from an older layout can be
    // recognised by comparing versions.
    ++cellLayoutVersion_;
    initialValues_ = engine::Array::create();
    cellRows_.clear();
    cellCols_.clear();
    solvedCellsCount_ = 0;
    filledCellsCount_ = 0;
    groupDepth_ = 0;
    unmarkedGroups_ = 0;
    history_ = QVGenModelHistory::create();
    return true;
}

void QVGenModelBoard::update(QVGenFormatSave* save)
{
    if (!save)
        return;
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    QVGenFormatHeader* header = puzzle ? puzzle->getHeader() : nullptr;
    QVGenFormatCode* code = header ? header->getCode() : nullptr;
    // A plain pointer into formatSave_, which is why that member is replaced only at the end:
    // replacing it earlier could free the record still being read.
    QVGenFormatSave* held = formatSave_;

    engine::String* familyRef = held ? held->getFamilyRef() : nullptr;
    // The held save has precedence, and the puzzle's own code fills in only what that save left
    // null. An empty string read from a file is not null and is therefore kept.
    save->setFamilyRef(familyRef ? familyRef : (code ? code->getFamily() : nullptr));
    engine::String* variantRef = held ? held->getVariantRef() : nullptr;
    save->setVariantRef(variantRef ? variantRef : (code ? code->getVariant() : nullptr));
    engine::String* serial = held ? held->getSerial() : nullptr;
    save->setSerial(serial ? serial : (header ? header->getSerialNumber() : nullptr));
    save->setMemberRef(held ? held->getMemberRef() : nullptr);
    save->setSolved(getIsSolved());
    engine::String* lastSave = utcNow();
    save->setLastSave(lastSave);
    // A held total of 0 counts as a first save, which then starts now. The total is tested before
    // setTotal below, so passing in the held record itself still tests its earlier value.
    save->setFirstSave(held && held->getTotal() != 0 ? held->getFirstSave() : lastSave);
    std::int64_t playTime = puzzle ? puzzle->getPlayTime() : 0;
    // The play time has 64 bits and the record an int, so it is clamped: 3000000000 becomes
    // 2147483647 and -5 becomes 0.
    save->setTotal(playTime > INT_MAX ? INT_MAX : (playTime < 0 ? 0 : static_cast<int>(playTime)));
    formatSave_ = save;
}

bool QVGenModelBoard::hasExtraUserChange() const { return false; }

void QVGenModelBoard::updateExtraUserChange() {}

void QVGenModelBoard::clear()
{
    // A copy of the array, so that later moves replace entries in it and leave the initial values
    // as they were for the next clear.
    currentValues_ = engine::Array::createWithArray(initialValues_);
    // Must come before the recount, because getCellCurrent answers from the bytes when the sizes
    // agree and would count the values held before the clear.
    rebuildCurrentValuesSmall();
    calculateSolvedCellsCount();
    groupDepth_ = 0;
    unmarkedGroups_ = 0;
    if (history_)
        history_->reset();
    dispatchEvent(NOTIFY_CLEARED);
}

void QVGenModelBoard::solve()
{
    currentValues_ = engine::Array::createWithArray(solutionValues_);
    rebuildCurrentValuesSmall();
    // Every cell now holds its solution, so the counters are set directly without a walk over the
    // board.
    solvedCellsCount_ = getCellsCount();
    filledCellsCount_ = getCellsCount();
    groupDepth_ = 0;
    unmarkedGroups_ = 0;
    if (history_)
        history_->reset();
    dispatchEvent(NOTIFY_SOLVED);
}

engine::Ref* QVGenModelBoard::getCellSolutionObject(int index) const
{
    return isIndexIn(solutionValues_, index) ? solutionValues_->objectAtIndex(index) : nullptr;
}

engine::Ref* QVGenModelBoard::getCellCurrentObject(int index) const
{
    return isIndexIn(currentValues_, index) ? currentValues_->objectAtIndex(index) : nullptr;
}

// Ignores a null value, an index outside the board and a value equal to the present one; none of
// these leaves a history entry or posts an event. Otherwise the order is history, counters, value,
// solved check, notification, so observers see a board that is already consistent.
void QVGenModelBoard::setCellCurrentObject(int index, engine::Ref* value, bool record, QVGenObjectXml* payload)
{
    if (index < 0 || index >= getCellsCount() || !isIndexIn(currentValues_, index) || !value)
        return;
    // Owned here because replacing the entry may release the last other reference, while the
    // notification at the end still carries the old value.
    engine::RefPtr<engine::Ref> oldValue = currentValues_->objectAtIndex(index);
    if (QVGenModelUtils::isObjectsEqual(oldValue, value))
        return;
    // Keep the new value alive too: the caller may hand in an object it
    // does not own.
    engine::RefPtr<engine::Ref> newValue = value;
    if (record && history_)
        history_->add(QVGenModelCellHistoryNode::create(HISTORY_DEFAULT, index, oldValue, newValue, payload));
    // The cell is taken out of both counters under its old value and put back under its new one,
    // so these tests must stand on either side of the replacement. With solution 5, a change from
    // 5 to 3 lowers the solved count by one and leaves the filled count as it was.
    if (getIsCellSolved(index))
        --solvedCellsCount_;
    if (getIsCellFilled(index))
        --filledCellsCount_;
    currentValues_->replaceObjectAtIndex(index, newValue);
    // The byte has to follow before the counters are raised again, since getIsCellSolved and
    // getIsCellFilled read through it by way of getCellCurrent.
    if (static_cast<std::size_t>(index) < currentValuesSmall_.size())
        currentValuesSmall_[static_cast<std::size_t>(index)] = smallValueOf(newValue.get());
    if (getIsCellSolved(index))
        ++solvedCellsCount_;
    if (getIsCellFilled(index))
        ++filledCellsCount_;
    // Runs before the event, so an observer of the solving move already finds the history empty.
    updatePuzzleSolved();
    dispatchEvent(NOTIFY_CELL_CHANGED, index, oldValue, newValue);
}

// Gives null while the byte copy and the value array differ in length, so a caller needs a
// fallback to getCellCurrent. An entry of -128 also needs that fallback, as it stands for a value
// the byte cannot hold.
const std::vector<std::int8_t>* QVGenModelBoard::getCurrentValuesSmall() const
{
    if (!currentValues_ || currentValuesSmall_.size() != static_cast<std::size_t>(currentValues_->count()))
        return nullptr;
    return &currentValuesSmall_;
}

void QVGenModelBoard::rebuildCurrentValuesSmall()
{
    currentValuesSmall_.clear();
    if (!currentValues_)
        return;
    currentValuesSmall_.reserve(static_cast<std::size_t>(currentValues_->count()));
    for (const auto& object : *currentValues_)
        currentValuesSmall_.push_back(smallValueOf(object.get()));
}

bool QVGenModelBoard::getIsCellSolved(int index) const { return getCellCurrent(index) == getCellSolution(index); }

bool QVGenModelBoard::getIsCellFilled(int index) const
{
    int value = getCellCurrent(index);
    return value != nullValue() && value != emptyValue();
}

int QVGenModelBoard::getErrorsInPuzzle() const { return getErrorCells()->count(); }

// A negative category means that no move was found, which ends the loop of solveWithAssistant
// before its first move.
int QVGenModelBoard::getNextMoveHintCategory() { return -1; }

void QVGenModelBoard::actualUndo(QVGenModelCellHistoryNode* node)
{
    // Not recorded, because the node being undone is already in the history; recording would enter
    // the undo as a new change of its own.
    setCellCurrentObject(node->getCellIndex(), node->getFromValue(), false, node->getData());
}

void QVGenModelBoard::actualRedo(QVGenModelCellHistoryNode* node)
{
    setCellCurrentObject(node->getCellIndex(), node->getToValue(), false, node->getData());
}

void QVGenModelBoard::calculateSolvedCellsCount()
{
    solvedCellsCount_ = 0;
    filledCellsCount_ = 0;
    int count = getCellsCount();
    for (int i = 0; i < count; ++i) {
        if (getIsCellSolved(i))
            ++solvedCellsCount_;
        if (getIsCellFilled(i))
            ++filledCellsCount_;
    }
}

// A solved board keeps no history, so the solving move cannot be undone. As this can happen in the
// middle of a group or of an undo or redo replay, callers must not rely on the history keeping its
// nodes across a cell change.
void QVGenModelBoard::updatePuzzleSolved()
{
    if (!getIsSolved() || !history_)
        return;
    history_->reset();
    // The start markers of the groups open now went with the history.
    unmarkedGroups_ = groupDepth_;
}

bool QVGenModelBoard::isCellValueAllowed(engine::Ref* value) const
{
    // A null value fails the cast too, so validateHistory rejects a history entry that lacks one
    // of its values.
    return dynamic_cast<engine::Integer*>(value) != nullptr;
}

void QVGenModelBoard::setHintUserCell(QVGenModelPosition*) {}

QVGenModelBoard::MoveHintFields QVGenModelBoard::getCurrentMoveHintFields() const { return {}; }

bool QVGenModelBoard::commitCurrentMoveHint() { return false; }

void QVGenModelBoard::dropCurrentMoveHint() {}

int QVGenModelBoard::getCellSolution(int index) const { return intValueOf(getCellSolutionObject(index), nullValue()); }

int QVGenModelBoard::getCellCurrent(int index) const
{
    // The byte copy answers without a type check for every value it holds
    // (the view and the clue operations ask for every cell of the board);
    // while it is being filled, and for values it cannot hold, the objects.
    if (index >= 0 && static_cast<std::size_t>(index) < currentValuesSmall_.size() &&
        currentValuesSmall_.size() == static_cast<std::size_t>(currentValues_->count())) {
        std::int8_t small = currentValuesSmall_[static_cast<std::size_t>(index)];
        if (small != std::int8_t{-128})
            return small;
    }
    return intValueOf(getCellCurrentObject(index), nullValue());
}

void QVGenModelBoard::setCellCurrent(int index, int value, bool record, QVGenObjectXml* payload)
{
    setCellCurrentObject(index, engine::Integer::valueOf(value), record, payload);
}

int QVGenModelBoard::getCellIndex(int row, int col) const
{
    if (row < 0 || row >= getRowsCount() || col < 0)
        return nullIndex();
    const std::vector<int>& cells = cellIndexGrid_[static_cast<std::size_t>(row)];
    // Rows may have different lengths, so the column is tested against this row and not against
    // getColsCount, which measures the first row. Gaps inside a row are reported the same way as
    // places outside the board.
    if (static_cast<std::size_t>(col) >= cells.size() || cells[static_cast<std::size_t>(col)] == gapIndex)
        return nullIndex();
    return cells[static_cast<std::size_t>(col)];
}

int QVGenModelBoard::getCellIndex(const QVGenModelPosition* position) const
{
    return position ? getCellIndex(position->getRow(), position->getCol()) : nullIndex();
}

// Looks only at the recorded layout, not at the number of solution values; getCellPlace adds that
// limit. An index that was skipped while the arrays grew holds -1 and has no place.
std::optional<std::pair<int, int>> QVGenModelBoard::placeOf(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= cellRows_.size() ||
        static_cast<std::size_t>(index) >= cellCols_.size())
        return std::nullopt;
    int row = cellRows_[static_cast<std::size_t>(index)];
    int col = cellCols_[static_cast<std::size_t>(index)];
    if (row < 0 || col < 0)
        return std::nullopt;
    return std::pair{row, col};
}

// Works by place, not by index arithmetic, so gaps and uneven rows are respected. From row 2,
// column 3, the offsets -1 and 0 give the cell at row 1, column 3; from row 0 they give nullIndex.
int QVGenModelBoard::getCellIndexOffset(int rowOffset, int colOffset, int index) const
{
    std::optional<std::pair<int, int>> place = placeOf(index);
    if (!place)
        return nullIndex();
    // In 64 bits: offsets come from callers and must not overflow.
    long long r = static_cast<long long>(place->first) + rowOffset;
    long long c = static_cast<long long>(place->second) + colOffset;
    if (r < 0 || c < 0 || r > INT_MAX || c > INT_MAX)
        return nullIndex();
    return getCellIndex(static_cast<int>(r), static_cast<int>(c));
}

QVGenModelPosition* QVGenModelBoard::getCellPosition(int index) const
{
    std::optional<std::pair<int, int>> place = getCellPlace(index);
    return place ? QVGenModelPosition::create(place->first, place->second) : QVGenModelPosition::nullPosition();
}

std::optional<std::pair<int, int>> QVGenModelBoard::getCellPlace(int index) const
{
    if (index >= getCellsCount())
        return std::nullopt;
    return placeOf(index);
}

void QVGenModelBoard::setCellIndex(int index, int row, int col)
{
    // Raised even when the call is then ignored, so a new version means that the layout may have
    // changed, not that it did.
    ++cellLayoutVersion_;
    // Places and indexes are held to the bound of the tolerant array
    // functions, as the rest of the model's arrays are: a hostile file can
    // never make a sparse layout allocate gigabytes of gaps.
    constexpr auto bound = QVGenModelUtils::maxSafeIndex;
    if (!hasCellLayout_ || row < 0 || col < 0 || static_cast<unsigned>(row) >= bound)
        return;
    auto put = [](std::vector<int>& values, unsigned at, int value, int gap) {
        // Growing fills the skipped positions with the gap value: putting position 5 into a vector
        // of 2 marks positions 2 to 4 as gaps. Cells can therefore be placed in any order.
        if (at >= values.size())
            values.resize(at + 1, gap);
        values[at] = value;
    };
    if (static_cast<std::size_t>(row) >= cellIndexGrid_.size())
        cellIndexGrid_.resize(static_cast<std::size_t>(row) + 1);
    if (static_cast<unsigned>(col) < bound)
        put(cellIndexGrid_[static_cast<std::size_t>(row)], static_cast<unsigned>(col), index, gapIndex);
    if (index >= 0 && static_cast<unsigned>(index) < bound) {
        put(cellRows_, static_cast<unsigned>(index), row, -1);
        put(cellCols_, static_cast<unsigned>(index), col, -1);
    }
}

engine::Array* QVGenModelBoard::getCellsAroundCell(int index, bool orthogonal, bool diagonal, bool self) const
{
    // Nine is the largest possible result: the cell itself, four sides and four corners.
    engine::Array* cells = engine::Array::createWithCapacity(9);
    for (int cell : getCellIndexesAroundCell(index, orthogonal, diagonal, self))
        cells->addObject(engine::Integer::create(cell));
    return cells;
}

QVGenModelBoard::CellsAround QVGenModelBoard::getCellIndexesAroundCell(int index, bool orthogonal, bool diagonal,
                                                                       bool self) const
{
    CellsAround cells;
    if (index < 0 || index >= getCellsCount())
        return cells;
    // Row and column offsets in the order of the result: below, right, above, left. The cell
    // itself comes before them and the corners after.
    static constexpr int sides[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    static constexpr int corners[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    if (self)
        cells.add(index);
    if (orthogonal) {
        for (const auto& offset : sides)
            cells.add(getCellIndexOffset(offset[0], offset[1], index));
    }
    if (diagonal) {
        for (const auto& offset : corners)
            cells.add(getCellIndexOffset(offset[0], offset[1], index));
    }
    return cells;
}

void QVGenModelBoard::setSelectedCell(int row, int col)
{
    // Selecting the same place again posts nothing, so observers hear only of real changes.
    if (row == selectedRow_ && col == selectedCol_)
        return;
    selectedRow_ = row;
    selectedCol_ = col;
    // A selection changes no cell value, so both values are -1. The index is nullIndex when the
    // selected place has no cell.
    dispatchEvent(NOTIFY_SELECTED_CHANGED, getSelectedCellIndex(), engine::Integer::valueOf(-1),
                  engine::Integer::valueOf(-1));
}

void QVGenModelBoard::setSelectedCell(const QVGenModelPosition* position)
{
    if (position)
        setSelectedCell(position->getRow(), position->getCol());
}

int QVGenModelBoard::getSelectedCellIndex() const { return getCellIndex(selectedRow_, selectedCol_); }

QVGenModelPosition* QVGenModelBoard::getSelectedCell() const { return getCellPosition(getSelectedCellIndex()); }

// Continues the group closed last, if nothing was recorded since, so that one undo takes back the
// old and the new changes together. A history of start, a, b, end loses its end marker here; after
// a further change c and a close it reads start, a, b, c, end.
void QVGenModelBoard::openHistoryGroup()
{
    if (history_ && history_->hasUndo()) {
        QVGenModelHistoryNode* last = history_->peek();
        if (last && last->isDataType(HISTORY_GROUP_END)) {
            history_->undo();
            history_->trim();
            ++groupDepth_;
            return;
        }
    }
    startHistoryGroup();
}

void QVGenModelBoard::startHistoryGroup()
{
    if (history_)
        history_->add(QVGenModelHistoryNode::create(HISTORY_GROUP_START));
    // Groups can nest, but only the outermost one is announced.
    if (++groupDepth_ == 1)
        dispatchEvent(NOTIFY_GROUP_START);
}

void QVGenModelBoard::endHistoryGroup()
{
    if (history_ && history_->hasUndo()) {
        // Only a group whose start marker is in the history gets an end
        // marker. An end without an open group, or for a group whose start
        // went when the history was emptied, would close nothing: undo would
        // then run back over unrelated changes as if they were one group,
        // and redo forward over all that follows.
        if (groupDepth_ > unmarkedGroups_) {
            QVGenModelHistoryNode* last = history_->peek();
            if (last && last->isDataType(HISTORY_GROUP_START)) {
                // An empty group leaves no trace.
                history_->undo();
                history_->trim();
            } else {
                history_->add(QVGenModelHistoryNode::create(HISTORY_GROUP_END));
            }
        }
        if (groupDepth_ > 0 && --groupDepth_ == 0)
            dispatchEvent(NOTIFY_GROUP_END);
        // Keeps the unmarked count within the open depth. If the board was solved with two groups
        // open, both numbers were 2; closing one makes both 1, so a new inner group raises only
        // the depth to 2 and gets its end marker again.
        unmarkedGroups_ = std::min(unmarkedGroups_, groupDepth_);
    } else if (groupDepth_ > 0) {
        groupDepth_ = 0;
        unmarkedGroups_ = 0;
    }
    // Changes and markers recorded since the board was solved are emptied here too, so a closed
    // group leaves no step behind on a solved board.
    updatePuzzleSolved();
}

// Takes back one step: a single change, or a whole group with everything nested in it. The walk
// only collects nodes and moves the position; the cells change afterwards, from the newest change
// to the oldest. For start, a, b, end it enters at the end marker with depth 1, collects b and a,
// and stops at the start marker with depth 0.
void QVGenModelBoard::undo(bool trim)
{
    if (!history_)
        return;
    // Hold the nodes: trimming below drops them from the history.
    engine::RefPtr<engine::Array> collected = engine::Array::create();
    int depth = 0;
    bool grouped = false;
    while (history_->hasUndo()) {
        // Never back over the start of a group that this walk did not enter
        // from its end: that is the start of a group still open (an undo
        // during a gesture), and stepping out of it would undo changes made
        // before the gesture and leave the open group without its start.
        if (depth == 0 && history_->peek()->isDataType(HISTORY_GROUP_START))
            break;
        QVGenModelHistoryNode* node = history_->undo();
        if (node->isDataType(HISTORY_GROUP_START)) {
            --depth;
        } else if (node->isDataType(HISTORY_GROUP_END)) {
            ++depth;
            grouped = true;
        } else if (dynamic_cast<QVGenModelCellHistoryNode*>(node)) {
            collected->addObject(node);
        }
        // A plain change outside a group leaves the depth at 0, so the walk ends after that one
        // node.
        if (depth == 0)
            break;
    }
    // Forgets the steps just walked, so redo cannot bring them back. This happens even when
    // nothing was collected.
    if (trim)
        history_->trim();
    // The position may have moved over markers alone; with no cell to change, no events are
    // posted.
    if (collected->empty())
        return;
    isInUndoUpdate_ = true;
    dispatchEvent(NOTIFY_UNDO_START);
    if (grouped) {
        // Marks the replay as a group for observers and for getIsInGroupUpdate. No marker is
        // added, since those of the undone group are already in the history.
        ++groupDepth_;
        dispatchEvent(NOTIFY_GROUP_START);
    }
    for (const auto& node : *collected)
        actualUndo(static_cast<QVGenModelCellHistoryNode*>(node.get()));
    if (grouped) {
        --groupDepth_;
        // A replayed change may have solved the board, which sets the unmarked count to a depth
        // that includes the temporary group. Without this limit a count of 1 would outlast it, and
        // the next real group would get no end marker.
        unmarkedGroups_ = std::min(unmarkedGroups_, groupDepth_);
        dispatchEvent(NOTIFY_GROUP_END);
    }
    // Cleared before the closing event, so its observers already see a board that is no longer
    // undoing.
    isInUndoUpdate_ = false;
    dispatchEvent(NOTIFY_UNDO_END);
    updatePuzzleSolved();
}

void QVGenModelBoard::redo()
{
    if (!history_)
        return;
    // Owns the nodes during the replay, because a replayed change that solves the board empties
    // the history they came from.
    engine::RefPtr<engine::Array> collected = engine::Array::create();
    int depth = 0;
    bool grouped = false;
    while (history_->hasRedo()) {
        // The mirror image of undo: never forward over the end of a group
        // that this walk did not enter from its start.
        if (depth == 0 && history_->peekAfter(0)->isDataType(HISTORY_GROUP_END))
            break;
        QVGenModelHistoryNode* node = history_->redo();
        if (node->isDataType(HISTORY_GROUP_START)) {
            ++depth;
            grouped = true;
        } else if (node->isDataType(HISTORY_GROUP_END)) {
            --depth;
        } else if (dynamic_cast<QVGenModelCellHistoryNode*>(node)) {
            collected->addObject(node);
        }
        if (depth == 0)
            break;
    }
    if (collected->empty())
        return;
    isInRedoUpdate_ = true;
    dispatchEvent(NOTIFY_REDO_START);
    if (grouped) {
        ++groupDepth_;
        dispatchEvent(NOTIFY_GROUP_START);
    }
    // From the oldest change to the newest, the order in which they were made, so a cell changed
    // twice in a group ends with its last value.
    for (const auto& node : *collected)
        actualRedo(static_cast<QVGenModelCellHistoryNode*>(node.get()));
    if (grouped) {
        --groupDepth_;
        unmarkedGroups_ = std::min(unmarkedGroups_, groupDepth_);
        dispatchEvent(NOTIFY_GROUP_END);
    }
    isInRedoUpdate_ = false;
    dispatchEvent(NOTIFY_REDO_END);
    updatePuzzleSolved();
}

bool QVGenModelBoard::hasUndo() const { return history_ && history_->hasUndo(); }

bool QVGenModelBoard::hasRedo() const { return history_ && history_->hasRedo(); }

bool QVGenModelBoard::getIsInGroupUpdate() const { return groupDepth_ > 0; }

// A record with no play time counts as a save only if it is solved.
bool QVGenModelBoard::hasSave() const { return formatSave_ && (formatSave_->getTotal() > 0 || formatSave_->getSolved()); }

engine::Array* QVGenModelBoard::getErrorCells() const
{
    engine::Array* errors = engine::Array::create();
    int count = getCellsCount();
    for (int i = 0; i < count; ++i) {
        int current = getCellCurrent(i);
        if (current != getCellSolution(i) && current != nullValue() && current != emptyValue())
            errors->addObject(engine::Integer::valueOf(current));
    }
    return errors;
}

void QVGenModelBoard::dispatchEvent(std::string_view name)
{
    engine::NotificationCenter::shared().postNotification(name, QVGenModelUpdateNotification::create(name, this));
}

void QVGenModelBoard::dispatchEvent(std::string_view name, int cellIndex, engine::Ref* oldValue,
                                    engine::Ref* newValue)
{
    engine::NotificationCenter::shared().postNotification(
        name, QVGenModelUpdateNotification::create(name, this, cellIndex, oldValue, newValue));
}

QVGenFormatData* QVGenModelBoard::getFormatData() const { return formatData_; }

QVGenFormatSave* QVGenModelBoard::getFormatSave() const { return formatSave_; }

QVGenModelHistory* QVGenModelBoard::getHistory() const { return history_; }

// Checks a loaded history against the board, so that undo and redo never replay an index or a
// value the board cannot take. It needs the solution values in place, as the number of cells comes
// from them. One entry that does not fit discards the whole queue, because the steps build on one
// another.
void QVGenModelBoard::validateHistory()
{
    if (!history_)
        return;
    int count = getCellsCount();
    if (count == 0) {
        // A board that could not be built from its puzzle file (broken,
        // unreadable) cannot judge the queue, and must not replace it: the
        // player's history waits in its file for the day the puzzle reads
        // again. In memory the queue is empty, so nothing can be undone here.
        if (!history_->getPath().empty())
            host::log(host::LogPriority::Warn, logTag(),
                      "QVGenModelBoard::init -> board without cells: history %s left as it was",
                      history_->getPath().c_str());
        // Must come before the reset, which would otherwise reach the stored history as well.
        history_->keepInMemoryOnly();
        history_->reset();
        return;
    }
    engine::Array* entries = history_->getEntries();
    for (const auto& entry : *entries) {
        auto* cell = dynamic_cast<QVGenModelCellHistoryNode*>(entry.get());
        if (!cell)
            continue;
        bool fits = cell->getCellIndex() >= 0 && cell->getCellIndex() < count &&
                    isCellValueAllowed(cell->getFromValue()) && isCellValueAllowed(cell->getToValue());
        if (!fits) {
            host::log(host::LogPriority::Warn, logTag(), "QVGenModelBoard::init -> history %s does not fit the board; discarded",
                      history_->getPath().c_str());
            history_->reset();
            return;
        }
    }
    // Reached only when every cell change fits, so the pairing of markers is the one thing left to
    // check.
    validateHistoryGroups();
}

void QVGenModelBoard::validateHistoryGroups()
{
    // Undo and redo walk whole groups by counting markers, so every start
    // needs its end. A queue written while a gesture was under way holds the
    // starts of the groups then open; a broken file may hold anything. Markers
    // without a partner are dropped (their changes stay, one step each); a
    // position inside a group, which no closing ever writes, discards the
    // queue.
    engine::Array* entries = history_->getEntries();
    int length = entries->count();
    std::vector<bool> matched(static_cast<std::size_t>(length), false);
    // A stack of open starts, so each end pairs with the nearest start before it. In start, a,
    // start, b, end the markers at 2 and 4 are paired and the one at 0 is left over, which leaves
    // a, start, b, end.
    std::vector<int> starts;
    for (int i = 0; i < length; ++i) {
        auto* node = entries->at<QVGenModelHistoryNode>(i);
        if (node->isDataType(HISTORY_GROUP_START)) {
            starts.push_back(i);
        } else if (node->isDataType(HISTORY_GROUP_END) && !starts.empty()) {
            matched[static_cast<std::size_t>(starts.back())] = true;
            matched[static_cast<std::size_t>(i)] = true;
            starts.pop_back();
        }
    }
    int position = history_->getPosition();
    engine::RefPtr<engine::Array> kept = engine::Array::createWithCapacity(length);
    int keptPosition = 0;
    int depth = 0;
    int depthAtPosition = 0;
    for (int i = 0; i < length; ++i) {
        // Depth counts only paired markers. A position at the very end is not met in this loop and
        // keeps depth 0, which is right because all kept pairs are closed by then.
        if (i == position)
            depthAtPosition = depth;
        auto* node = entries->at<QVGenModelHistoryNode>(i);
        bool isMarker = node->isDataType(HISTORY_GROUP_START) || node->isDataType(HISTORY_GROUP_END);
        if (isMarker && !matched[static_cast<std::size_t>(i)])
            continue;
        if (isMarker)
            depth += node->isDataType(HISTORY_GROUP_START) ? 1 : -1;
        kept->addObject(node);
        // Moves the position back by the markers dropped before it: start, a, b with position 3
        // becomes a, b with position 2, so both changes can still be undone.
        if (i < position)
            ++keptPosition;
    }
    if (depthAtPosition != 0) {
        host::log(host::LogPriority::Warn, logTag(),
                  "QVGenModelBoard::init -> history %s has its position inside a group; discarded",
                  history_->getPath().c_str());
        history_->reset();
        return;
    }
    int dropped = length - kept->count();
    // With nothing dropped, the queue is left untouched instead of being replaced by an equal one.
    if (dropped == 0)
        return;
    host::log(host::LogPriority::Warn, logTag(), "QVGenModelBoard::init -> history %s: %d unmatched group marker(s) dropped",
              history_->getPath().c_str(), dropped);
    history_->replaceEntries(kept, keptPosition);
}
