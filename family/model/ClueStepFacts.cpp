/*
 * Keeps per-clue counts and board-wide totals in step with a board that changes cell by cell. A
 * changed cell touches only the clues in its own 3 by 3 block: each is taken out of the totals
 * under its old counts and added again under the new ones. sync() chooses between that and a full
 * rebuild, which it makes when the facts are stale or the board's shape has changed. The queries
 * then read the totals, the step flags or the bit set without looking at the board, so they hold
 * only after a sync that returned true.
 */
#include "family/model/ClueStepFacts.h"

#include "family/model/QVDapploModelBoard.h"

#include <algorithm>

namespace {

// A value as the assistant reads it (SolverCells): 1 painted, 0 marked,
// -1 anything else.
std::int8_t assistantValue(std::int8_t value) { return value == 0 || value == 1 ? value : std::int8_t{-1}; }

// A block has at most nine cells, so anything outside 0 to 9 counts as no clue.
std::int8_t clueValue(std::int8_t hint) { return hint >= 0 && hint <= 9 ? hint : std::int8_t{-1}; }

} // namespace

// Null when the board has no plain cells, is empty, or its vectors do not fit its size. The hints
// may be longer than the board, as only the first n are read.
const std::vector<std::int8_t>* ClueStepFacts::plainValues(const QVDapploModelBoard& board) const
{
    const std::vector<std::int8_t>* hints = nullptr;
    const std::vector<std::int8_t>* values = nullptr;
    if (!board.getPlainCells(hints, values))
        return nullptr;
    int width = board.getColsCount();
    int height = board.getRowsCount();
    if (width <= 0 || height <= 0)
        return nullptr;
    std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (values->size() != n || hints->size() < n)
        return nullptr;
    return values;
}

void ClueStepFacts::writeEnded(const QVDapploModelBoard& board, int index)
{
    // Searched from the back, so when the same cell is announced twice the later announcement is
    // taken off and the earlier one stays pending.
    auto it = std::find(pending_.rbegin(), pending_.rend(), index);
    // erase() needs a forward iterator, and next(it).base() is the one that points at the element
    // it stands on.
    if (it != pending_.rend())
        pending_.erase(std::next(it).base());
    // The next sync rebuilds everything anyway, so following a single cell would be wasted work.
    if (stale_)
        return;
    const std::vector<std::int8_t>* values = plainValues(board);
    // The width is compared too, since a 4 by 6 and a 6 by 4 board have equally many cells but
    // different blocks.
    if (!values || values->size() != cells_.values.size() || cells_.width != board.getColsCount()) {
        stale_ = true;
        return;
    }
    if (index >= 0 && static_cast<std::size_t>(index) < values->size())
        syncCell(index, assistantValue((*values)[static_cast<std::size_t>(index)]));
}

bool ClueStepFacts::sync(const QVDapploModelBoard& board)
{
    const std::vector<std::int8_t>* values = plainValues(board);
    // A failure leaves the facts and the stale mark as they were, so a later sync can still catch
    // up.
    if (!values)
        return false;
    if (stale_ || cells_.width != board.getColsCount() || cells_.height != board.getRowsCount() ||
        cells_.values.size() != values->size()) {
        rebuild(board);
        return true;
    }
    // Writes still being announced: the board holds their values already.
    for (int index : pending_)
        if (index >= 0 && static_cast<std::size_t>(index) < values->size())
            syncCell(index, assistantValue((*values)[static_cast<std::size_t>(index)]));
    return true;
}

// Call it only after plainValues() has succeeded: the pointers got here are used without another
// check.
void ClueStepFacts::rebuild(const QVDapploModelBoard& board)
{
    const std::vector<std::int8_t>* hints = nullptr;
    const std::vector<std::int8_t>* values = nullptr;
    board.getPlainCells(hints, values);
    cells_.width = board.getColsCount();
    cells_.height = board.getRowsCount();
    std::size_t n = values->size();
    cells_.hints.resize(n);
    cells_.values.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        cells_.hints[k] = clueValue((*hints)[k]);
        cells_.values[k] = assistantValue((*values)[k]);
    }
    painted_.assign(n, 0);
    open_.assign(n, 0);
    isStep_.assign(n, 0);
    // Rounded up to whole words: 100 cells take two.
    openClues_.assign((n + 63) / 64, 0);
    equations_ = 0;
    contradictions_ = 0;
    steps_ = 0;
    for (std::size_t k = 0; k < n; ++k)
        if (cells_.hints[k] >= 0) {
            // classify() reads the counts, so the block has to be counted first.
            countBlock(static_cast<int>(k));
            classify(static_cast<int>(k), 1);
        }
    stale_ = false;
    ++generation_;
    // The new epoch and the emptied log belong together: after a rebuild the old log no longer
    // tells what changed.
    epoch_ = CellChanges::newEpoch();
    written_.clear();
}

// Counts the block from scratch, for rebuilds only; afterwards syncCell() keeps the counts by
// adding differences.
void ClueStepFacts::countBlock(int clueCell)
{
    int row = clueCell / cells_.width;
    int column = clueCell % cells_.width;
    int painted = 0;
    int open = 0;
    for (int r = std::max(row - 1, 0); r <= std::min(row + 1, cells_.height - 1); ++r)
        for (int c = std::max(column - 1, 0); c <= std::min(column + 1, cells_.width - 1); ++c) {
            int value = cells_.values[static_cast<std::size_t>(r * cells_.width + c)];
            painted += value == 1;
            open += value < 0;
        }
    painted_[static_cast<std::size_t>(clueCell)] = static_cast<std::int8_t>(painted);
    open_[static_cast<std::size_t>(clueCell)] = static_cast<std::int8_t>(open);
}

// Adds (sign 1) or takes away (sign -1) what the clue's equation is, as
// ClueStepScan tells it: none without undecided cells; a contradiction
// below 0 or above its cells; a step at 0 or at its cells.
void ClueStepFacts::classify(int clueCell, int sign)
{
    std::size_t k = static_cast<std::size_t>(clueCell);
    int open = open_[k];
    // Nothing needs clearing here: when a clue's last open cell is decided, the call with sign -1
    // came while it was still open and has already removed its bit, flag and share of the totals.
    if (open <= 0)
        return;
    std::uint64_t bit = std::uint64_t{1} << (k % 64);
    if (sign > 0)
        openClues_[k / 64] |= bit;
    else
        openClues_[k / 64] &= ~bit;
    // What the open cells still have to hold. A clue of 4 with 1 painted and 3 open has 3 left, so
    // it is a step; with 5 painted it has -1, a contradiction. As open is above 0, a clue is never
    // both.
    int value = cells_.hints[k] - painted_[k];
    // Taking away must see the same hint and counts as the adding did, or the totals drift until
    // the next rebuild.
    equations_ += sign;
    if (value < 0 || value > open)
        contradictions_ += sign;
    bool step = value == 0 || value == open;
    if (step)
        steps_ += sign;
    isStep_[k] = sign > 0 && step ? 1 : 0;
}

void ClueStepFacts::syncCell(int index, std::int8_t value)
{
    std::size_t k = static_cast<std::size_t>(index);
    std::int8_t old = cells_.values[k];
    // An unchanged value adds nothing to the generation or the log, so syncing a pending cell
    // again costs next to nothing.
    if (old == value)
        return;
    int row = index / cells_.width;
    int column = index % cells_.width;
    // Undecided to painted gives +1 painted and -1 open; painted to marked gives -1 and 0.
    int paintedChange = (value == 1) - (old == 1);
    int openChange = (value < 0) - (old < 0);
    for (int r = std::max(row - 1, 0); r <= std::min(row + 1, cells_.height - 1); ++r)
        for (int c = std::max(column - 1, 0); c <= std::min(column + 1, cells_.width - 1); ++c) {
            int clue = r * cells_.width + c;
            std::size_t ck = static_cast<std::size_t>(clue);
            if (cells_.hints[ck] < 0)
                continue;
            // The counts may change only between these two calls: the first removes the clue as it
            // was, the second adds it as it has become.
            classify(clue, -1);
            painted_[ck] = static_cast<std::int8_t>(painted_[ck] + paintedChange);
            open_[ck] = static_cast<std::int8_t>(open_[ck] + openChange);
            classify(clue, 1);
        }
    cells_.values[k] = value;
    ++generation_;
    // A log longer than a comparison of the whole board (a byte per cell)
    // would take is of no use to those who follow it.
    if (written_.size() >= std::max<std::size_t>(cells_.values.size() / 16, 64)) {
        epoch_ = CellChanges::newEpoch();
        written_.clear();
    }
    // Added after the log may have been dropped, so the log of a new epoch starts with this cell.
    // A board of 10000 cells drops it at 625 entries, one of up to 1024 cells at 64.
    written_.push_back(index);
}

void ClueStepFacts::appendOpenClues(std::size_t begin, std::size_t end, std::vector<int>& clues) const
{
    // Also keeps end - 1 from wrapping round when end is 0.
    if (begin >= end)
        return;
    for (std::size_t word = begin / 64; word <= (end - 1) / 64; ++word) {
        std::uint64_t bits = openClues_[word];
        // Cuts off the cells before begin: for 70 the low 6 bits of word 1 go, which are cells 64
        // to 69.
        if (word == begin / 64)
            bits &= ~std::uint64_t{0} << (begin % 64);
        // Cuts off the cells from end on: for 100 the low 36 bits of word 1 stay, up to cell 99. A
        // multiple of 64 needs the whole last word, hence the exception.
        if (word == (end - 1) / 64 && end % 64 != 0)
            bits &= ~(~std::uint64_t{0} << (end % 64));
        // Each round takes the lowest set bit and clears it, so the clues come in rising order and
        // the count of trailing zeros never gets a zero word.
        for (; bits != 0; bits &= bits - 1)
            clues.push_back(static_cast<int>(word * 64 + static_cast<std::size_t>(__builtin_ctzll(bits))));
    }
}

void ClueStepFacts::collectOpenClues(std::vector<int>& clues) const
{
    clues.clear();
    appendOpenClues(0, cells_.values.size(), clues);
}

void ClueStepFacts::collectOpenCluesAround(int row, int column, int inner, int outer, std::vector<int>& clues) const
{
    clues.clear();
    int width = cells_.width;
    int left = std::max(column - outer, 0);
    int right = std::min(column + outer, width - 1);
    if (left > right)
        return;
    // The hole: the cells nearer than `inner`.
    int holeLeft = column - inner + 1;
    // With inner 3 at column 10 the hole is columns 8 to 12; with inner 1 it is the cell itself;
    // with inner 0 left lies past right and there is no hole.
    int holeRight = column + inner - 1;
    for (int r = std::max(row - outer, 0); r <= std::min(row + outer, cells_.height - 1); ++r) {
        std::size_t start = static_cast<std::size_t>(r) * static_cast<std::size_t>(width);
        auto append = [&](int from, int to) {
            if (from <= to)
                appendOpenClues(start + static_cast<std::size_t>(from), start + static_cast<std::size_t>(to) + 1, clues);
        };
        // Rows that cross the hole give a part on each side, either of which may be empty at the
        // board's edge. Going row by row, left before right, keeps the clues in cell order.
        if (r > row - inner && r < row + inner && holeLeft <= holeRight) {
            append(left, std::min(right, holeLeft - 1));
            append(std::max(left, holeRight + 1), right);
        } else {
            append(left, right);
        }
    }
}

// A contradiction outranks any steps found, and a board with no open clue is told apart from one
// whose open clues decide nothing.
ClueStepFacts::Outcome ClueStepFacts::outcome() const
{
    if (contradictions_ > 0)
        return Outcome::Contradiction;
    if (equations_ == 0)
        return Outcome::NoEquation;
    return steps_ > 0 ? Outcome::Steps : Outcome::NoStep;
}

int ClueStepFacts::nearestStep(int row, int column) const
{
    if (steps_ <= 0)
        return -1;
    int width = cells_.width;
    int height = cells_.height;
    int best = -1;
    long long bestSquare = 0;
    int bestDistance = 0;
    // A box of Chebyshev radius R around the cell holds every cell nearer
    // than R + 1; a step found at a truncated distance up to R is therefore
    // the nearest of all (the truncated distance never falls as the exact
    // one grows). Boxes double until that holds or they cover the board.
    for (int radius = 2;; radius *= 2) {
        int top = std::max(row - radius, 0);
        int bottom = std::min(row + radius, height - 1);
        int left = std::max(column - radius, 0);
        int right = std::min(column + radius, width - 1);
        // Each larger box is searched afresh, since it holds cells of lower index that may tie
        // with the earlier best.
        best = -1;
        for (int r = top; r <= bottom; ++r) {
            const std::uint8_t* line = isStep_.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(width);
            long long dr = static_cast<long long>(r) - row;
            for (int c = left; c <= right; ++c) {
                if (!line[c])
                    continue;
                long long dc = static_cast<long long>(c) - column;
                long long square = dr * dr + dc * dc;
                // Skips cells whose truncated distance must be larger than the best, before the
                // distance is worked out. For a best of 2 the bound is 9, as a square of 9 already
                // means a distance of 3.
                if (best >= 0 && square >= bestSquare)
                    continue;
                int distance = QVDapploModelBoard::cellsDistance(row, column, r, c);
                // The lowest index wins among equal distances: cells come
                // in index order, so only a nearer one replaces the best.
                if (best < 0 || distance < bestDistance) {
                    best = r * width + c;
                    bestDistance = distance;
                    bestSquare = (static_cast<long long>(distance) + 1) * (distance + 1);
                }
            }
        }
        bool coversBoard = top == 0 && left == 0 && bottom == height - 1 && right == width - 1;
        // With radius 4 a step in the box's corner is at distance 5, which a cell five columns
        // away outside the box could equal, so the search goes on with radius 8.
        if ((best >= 0 && bestDistance <= radius) || coversBoard)
            return best;
        // Ends the doubling before the radius would overflow an int.
        if (radius > (1 << 29))
            return best;
    }
}
