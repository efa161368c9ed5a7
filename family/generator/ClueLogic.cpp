/*
 * Solves a number-clue board by local deduction and tests which clues it can spare. Clue cells
 * wait in queue_: propagate takes them one by one, and each cell decided puts the clues around it
 * back, until the queue is empty or a contradiction turns up. While solving, decide gives a cell
 * its value and records which clues led to it. tryRemove needs a solved board: it undoes what
 * rested on the clue, solves again, and then keeps the new state or goes back through journal_.
 * Changes of value pass through setValue, so that painted_ and undecided_ stay in step with
 * cells_.
 */
#include "family/generator/ClueLogic.h"

#include <algorithm>

namespace puzzle_generator {

ClueLogic::ClueLogic(int width, int height, const std::vector<int>& clues, LogicStrength strength)
    : width_(width), height_(height), strength_(strength), clues_(clues)
{
    std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // A list shorter than the board is filled up with -1, so the cells it leaves out have no clue.
    clues_.resize(n, -1);
    active_.assign(n, 0);
    cells_.assign(n, Cell{});
    painted_.assign(n, 0);
    undecided_.assign(n, 0);
    queued_.assign(n, 0);
    undone_.assign(n, 0);
    dependents_.assign(n, {});
    undecidedCells_ = static_cast<int>(n);
    for (int index = 0; index < static_cast<int>(n); ++index) {
        int r = index / width;
        int c = index % width;
        // Cells of the 3 by 3 block that lie on the board: on a board of 3 by 3 or more, 4 in a
        // corner, 6 at an edge and 9 inside.
        int inGrid = (std::min(r + 1, height - 1) - std::max(r - 1, 0) + 1) * (std::min(c + 1, width - 1) - std::max(c - 1, 0) + 1);
        undecided_[static_cast<std::size_t>(index)] = static_cast<std::int8_t>(inGrid);
        if (clues_[static_cast<std::size_t>(index)] >= 0) {
            active_[static_cast<std::size_t>(index)] = 1;
            ++clueCount_;
            queued_[static_cast<std::size_t>(index)] = 1;
            queue_.push_back(index);
        }
    }
}

bool ClueLogic::inBlock(int clueCell, int cell) const
{
    // Rows and columns are compared apart: on a board 10 wide, cells 9 and 10 follow each other by
    // index but lie in columns 9 and 0, so they share no block.
    int dr = cell / width_ - clueCell / width_;
    int dc = cell % width_ - clueCell % width_;
    return dr >= -1 && dr <= 1 && dc >= -1 && dc <= 1;
}

// Moves a cell between undecided (-1), unpainted (0) and painted (1), taking its old state out of
// the counts of every block that holds it and putting the new one in. The old value must still be
// in the record when this is called; time and reasons are left to the caller.
void ClueLogic::setValue(int cell, int value)
{
    Cell& record = cells_[static_cast<std::size_t>(cell)];
    int old = record.value;
    if (old == value)
        return;
    int r = cell / width_;
    int c = cell % width_;
    for (int rr = std::max(r - 1, 0); rr <= std::min(r + 1, height_ - 1); ++rr)
        for (int cc = std::max(c - 1, 0); cc <= std::min(c + 1, width_ - 1); ++cc) {
            std::size_t k = static_cast<std::size_t>(rr * width_ + cc);
            if (old < 0)
                --undecided_[k];
            else if (old == 1)
                --painted_[k];
            if (value < 0)
                ++undecided_[k];
            else if (value == 1)
                ++painted_[k];
        }
    undecidedCells_ += (value < 0) - (old < 0);
    record.value = static_cast<std::int8_t>(value);
}

void ClueLogic::enqueueAround(int cell)
{
    int r = cell / width_;
    int c = cell % width_;
    for (int rr = std::max(r - 1, 0); rr <= std::min(r + 1, height_ - 1); ++rr)
        for (int cc = std::max(c - 1, 0); cc <= std::min(c + 1, width_ - 1); ++cc) {
            std::size_t k = static_cast<std::size_t>(rr * width_ + cc);
            // The flag keeps a clue from standing in the queue twice, and a clue taken away is not
            // queued at all.
            if (active_[k] && !queued_[k]) {
                queued_[k] = 1;
                queue_.push_back(static_cast<int>(k));
            }
        }
}

bool ClueLogic::decide(int cell, int value, const int* clues, int count)
{
    Cell& record = cells_[static_cast<std::size_t>(cell)];
    // A decided cell keeps its first record, so its time and reasons go on naming the deduction
    // that came first; another value is a contradiction and overwrites nothing.
    if (record.value >= 0) {
        if (record.value != value)
            contradiction_ = true;
        return record.value == value;
    }
    if (journaling_)
        journal_.push_back({cell, record});
    setValue(cell, value);
    // The clock is not turned back by revert, so a time belongs to one decision only and an entry
    // from a failed trial can never match a cell later. The first time given is 1, which leaves 0
    // for undecided cells.
    record.time = ++clock_;
    // A deduction without named clues (or naming more than a record holds,
    // or a cell off the board) can depend on any of them.
    record.fragile = count > maxReasons || count == 0 ||
                     std::any_of(clues, clues + std::min(count, maxReasons),
                                 [&](int q) { return q < 0 || q >= static_cast<int>(cells_.size()); });
    record.reasonCount = static_cast<std::uint8_t>(std::min(count, maxReasons));
    std::copy(clues, clues + record.reasonCount, record.reasons);
    if (record.fragile)
        fragileCells_.push_back({record.time, cell});
    else
        for (int i = 0; i < record.reasonCount; ++i)
            dependents_[static_cast<std::size_t>(record.reasons[i])].push_back({record.time, cell});
    ++dependentsAdded_;
    enqueueAround(cell);
    return true;
}

bool ClueLogic::propagate()
{
    while (!queue_.empty() && !contradiction_) {
        int clue = queue_.back();
        queue_.pop_back();
        // Cleared before the visit, because a cell decided during it changes this clue's counts
        // and must be able to queue the clue again.
        queued_[static_cast<std::size_t>(clue)] = 0;
        processClue(clue);
    }
    return !contradiction_;
}

// Decides the undecided cells in the block of `clue`: all of them when `other` is negative, else
// only those inside (inOther) or outside the block of `other`. Each cell's own value is tested,
// not the counts, which change as the loop decides. A negative reasonB means that reasonA is the
// only reason.
void ClueLogic::decideBlockPart(int clue, int other, bool inOther, int value, int reasonA, int reasonB)
{
    int reasons[2] = {reasonA, reasonB};
    int count = reasonB < 0 ? 1 : 2;
    int r = clue / width_;
    int c = clue % width_;
    for (int rr = std::max(r - 1, 0); rr <= std::min(r + 1, height_ - 1); ++rr)
        for (int cc = std::max(c - 1, 0); cc <= std::min(c + 1, width_ - 1); ++cc) {
            int cell = rr * width_ + cc;
            if (cells_[static_cast<std::size_t>(cell)].value < 0 && (other < 0 || inBlock(other, cell) == inOther))
                decide(cell, value, reasons, count);
        }
}

void ClueLogic::processClue(int e)
{
    if (!active_[static_cast<std::size_t>(e)])
        return;
    ++work_;
    // How many of the open cells must still be painted. Clue 5 with 2 painted and 3 open needs 3,
    // so all three are painted; clue 2 with 2 painted needs 0, so the rest become unpainted.
    int need = clues_[static_cast<std::size_t>(e)] - painted_[static_cast<std::size_t>(e)];
    int open = undecided_[static_cast<std::size_t>(e)];
    if (need < 0 || need > open) {
        contradiction_ = true;
        return;
    }
    if (open == 0)
        return;
    if (need == 0 || need == open) {
        decideBlockPart(e, -1, false, need == 0 ? 0 : 1, e, -1);
        return;
    }
    if (strength_ < LogicStrength::CluePairs)
        return;
    int r = e / width_;
    int c = e % width_;
    // Two blocks can share cells only when their clues are at most 2 rows and 2 columns apart.
    for (int rr = std::max(r - 2, 0); rr <= std::min(r + 2, height_ - 1); ++rr)
        for (int cc = std::max(c - 2, 0); cc <= std::min(c + 2, width_ - 1); ++cc) {
            int f = rr * width_ + cc;
            if (f == e || !active_[static_cast<std::size_t>(f)])
                continue;
            pairClues(e, f);
            if (contradiction_ || undecided_[static_cast<std::size_t>(e)] == 0)
                return;
        }
}

// The split rule on two clues: the common undecided cells S hold between l
// and u painted cells; only when l = u is anything forced.
void ClueLogic::pairClues(int e, int f)
{
    ++work_;
    int shared = 0;
    int r = e / width_;
    int c = e % width_;
    for (int rr = std::max(r - 1, 0); rr <= std::min(r + 1, height_ - 1); ++rr)
        for (int cc = std::max(c - 1, 0); cc <= std::min(c + 1, width_ - 1); ++cc) {
            int cell = rr * width_ + cc;
            if (cells_[static_cast<std::size_t>(cell)].value < 0 && inBlock(f, cell))
                ++shared;
        }
    if (shared == 0)
        return;
    int needE = clues_[static_cast<std::size_t>(e)] - painted_[static_cast<std::size_t>(e)];
    int needF = clues_[static_cast<std::size_t>(f)] - painted_[static_cast<std::size_t>(f)];
    int onlyE = undecided_[static_cast<std::size_t>(e)] - shared;
    int onlyF = undecided_[static_cast<std::size_t>(f)] - shared;
    // Example: E needs 3 of 4 open cells, F needs 1 of 5, and 2 are shared, so onlyE is 2 and
    // onlyF is 3. Upper is min(2, 3, 1) = 1 and lower is max(0, 3 - 2, 1 - 3) = 1: exactly one
    // shared cell is painted. E's own two cells must then both be painted, F's own three stay
    // unpainted, and which shared cell it is remains open.
    int upper = std::min({shared, needE, needF});
    int lower = std::max({0, needE - onlyE, needF - onlyF});
    if (lower > upper) {
        contradiction_ = true;
        return;
    }
    if (lower != upper)
        return;
    // Work out every part first: deciding one part changes the counts the
    // others are read from.
    int sharedValue = upper == 0 ? 0 : upper == shared ? 1 : -1;
    // A value of -1 leaves the part alone: it is empty, or its share of painted cells is neither
    // none nor all.
    int onlyEValue = onlyE == 0 ? -1 : needE == upper ? 0 : needE - upper == onlyE ? 1 : -1;
    int onlyFValue = onlyF == 0 ? -1 : needF == upper ? 0 : needF - upper == onlyF ? 1 : -1;
    if (sharedValue >= 0)
        decideBlockPart(e, f, true, sharedValue, e, f);
    if (onlyEValue >= 0)
        decideBlockPart(e, f, false, onlyEValue, e, f);
    if (onlyFValue >= 0)
        decideBlockPart(f, e, false, onlyFValue, e, f);
}

bool ClueLogic::isCurrent(const Dependent& dependent) const
{
    const Cell& record = cells_[static_cast<std::size_t>(dependent.cell)];
    // An undone cell fails the first test; one decided again has a newer time and fails the
    // second.
    return record.value >= 0 && record.time == dependent.time;
}

// Marks the current entries of `list` decided after `after` as undone, and
// drops its stale entries. Only called before anything is undone, so an
// entry dropped here cannot become current again when a trial is reverted.
void ClueLogic::markUndone(std::vector<Dependent>& list, std::int64_t after)
{
    std::size_t kept = 0;
    for (const Dependent& dependent : list) {
        ++work_;
        if (!isCurrent(dependent))
            continue;
        list[kept++] = dependent;
        std::size_t cell = static_cast<std::size_t>(dependent.cell);
        // Several clues can name the same cell, and undone_ lets it into the list once. The entry
        // itself stays in `list`, so that it counts again after a revert.
        if (dependent.time > after && !undone_[cell]) {
            undone_[cell] = 1;
            undoneList_.push_back(dependent.cell);
        }
    }
    list.resize(kept);
}

bool ClueLogic::tryRemove(int clue)
{
    std::size_t index = static_cast<std::size_t>(clue);
    if (index >= active_.size() || !active_[index] || !isSolved())
        return false;
    journal_.clear();
    journaling_ = true;
    active_[index] = 0;
    --clueCount_;

    // What used the clue, and what may use any clue; then, for each cell
    // undone, what a clue around it deduced later (and so may have read
    // it). Undone in the order of deduction, as a solve would have found
    // them, so that the same trial always propagates the same way.
    undoneList_.clear();
    // Times start at 1, so 0 takes in every current entry.
    markUndone(dependents_[index], 0);
    markUndone(fragileCells_, 0);
    // Goes by index because markUndone appends to undoneList_ meanwhile; the cells added are
    // followed in their turn, until no later deduction is left to undo. The records are still
    // untouched here, so `time` is that of the original deduction.
    for (std::size_t i = 0; i < undoneList_.size(); ++i) {
        int cell = undoneList_[i];
        std::int64_t time = cells_[static_cast<std::size_t>(cell)].time;
        int r = cell / width_;
        int c = cell % width_;
        for (int rr = std::max(r - 1, 0); rr <= std::min(r + 1, height_ - 1); ++rr)
            for (int cc = std::max(c - 1, 0); cc <= std::min(c + 1, width_ - 1); ++cc)
                markUndone(dependents_[static_cast<std::size_t>(rr * width_ + cc)], time);
    }
    // Has to happen before the next loop, which sets these times to 0.
    std::sort(undoneList_.begin(), undoneList_.end(), [&](int a, int b) {
        return cells_[static_cast<std::size_t>(a)].time < cells_[static_cast<std::size_t>(b)].time;
    });
    for (int cell : undoneList_) {
        undone_[static_cast<std::size_t>(cell)] = 0;
        Cell& record = cells_[static_cast<std::size_t>(cell)];
        // Saved before the reset, so that the journal holds the value, time and reasons of the
        // solved board.
        journal_.push_back({cell, record});
        setValue(cell, -1);
        record.time = 0;
        record.reasonCount = 0;
        record.fragile = false;
        enqueueAround(cell);
    }

    propagate();
    // The handler must answer true only after deciding something: otherwise propagate finds an
    // empty queue and the loop makes no headway.
    while (!contradiction_ && !isSolved() && stuckHandler_ && stuckHandler_(*this))
        propagate();
    bool kept = !contradiction_ && isSolved();
    if (!kept) {
        revert();
        active_[index] = 1;
        ++clueCount_;
    }
    journal_.clear();
    journaling_ = false;
    // Left set, it would stop the next propagate before its first clue.
    contradiction_ = false;
    // Waits until the trial is settled, since entries of cells still undone look stale and would
    // be lost. On a board of 400 cells it runs once more than 2 * 400 + 1024 = 1824 decisions have
    // been added.
    if (dependentsAdded_ > 2 * cells_.size() + 1024)
        compactDependents();
    return kept;
}

void ClueLogic::revert()
{
    // A contradiction leaves clues in the queue. Their flags must go with them, or enqueueAround
    // would pass these clues over from then on.
    for (int cell : queue_)
        queued_[static_cast<std::size_t>(cell)] = 0;
    queue_.clear();
    // Newest first, because a cell undone and then decided again is in the journal twice: the
    // later entry gives back the undecided state, the earlier one the solved record.
    for (auto change = journal_.rbegin(); change != journal_.rend(); ++change) {
        // The counts are corrected from the value still in cells_, so this comes before the whole
        // record is copied back.
        setValue(change->cell, change->old.value);
        cells_[static_cast<std::size_t>(change->cell)] = change->old;
    }
}

// Lists of clues that no trial visits keep their stale entries; now and
// then every list is cleared of them.
void ClueLogic::compactDependents()
{
    auto compact = [&](std::vector<Dependent>& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [&](const Dependent& d) { return !isCurrent(d); }),
                   list.end());
    };
    for (std::vector<Dependent>& list : dependents_)
        compact(list);
    compact(fragileCells_);
    dependentsAdded_ = 0;
}

} // namespace puzzle_generator
