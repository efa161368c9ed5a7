/*
 * Counts the ways to paint a board that fit its clues, up to two. Each round of the search first
 * draws all forced conclusions, then probes the undecided cells, and only then guesses a cell,
 * painted first. Every value set goes on a trail, so a dead end is taken back by unwinding to the
 * mark of the latest choice. Per-cell counts of painted and open neighbours are updated with each
 * value set or undone, which lets a clue be judged without reading its block again.
 */
#include "family/generator/SolutionCounter.h"

#include <algorithm>

namespace puzzle_generator {

namespace {

// Holds one search, good for a single run. Between steps painted_ and open_ agree with value_, and
// trail_ lists the decided cells in the order they were set; set() and undoTo() are the two places
// that change these after construction.
class Search {
public:
    Search(int width, int height, const std::vector<int>& clues) : width_(width), height_(height), clues_(clues)
    {
        std::size_t n = clues.size();
        value_.assign(n, -1);
        painted_.assign(n, 0);
        open_.assign(n, 0);
        seen_.assign(n, 0);
        queued_.assign(n, 0);
        // Visits the block just to count its cells: on a board at least two cells wide and high, 4
        // in a corner, 6 along an edge and 9 inside.
        for (int k = 0; k < static_cast<int>(n); ++k)
            forBlock(k, [&](int cell) { ++open_[static_cast<std::size_t>(k)]; });
        for (int k = 0; k < static_cast<int>(n); ++k)
            if (clues_[static_cast<std::size_t>(k)] >= 0) {
                forBlock(k, [&](int cell) { seen_[static_cast<std::size_t>(cell)] = 1; });
                // Every clue is queued at the start, so the first propagation already settles
                // clues such as 0, or 9 inside the board.
                queue(k);
            }
        // Unseen cells stay out of left_, so a board can be finished while they are still -1.
        for (int cell = 0; cell < static_cast<int>(n); ++cell)
            if (seen_[static_cast<std::size_t>(cell)])
                ++left_;
            else
                unseen_ = true;
    }

    SolutionCount run(std::int64_t nodeLimit)
    {
        SolutionCount count;
        struct Choice {
            std::size_t trail;
            int cell;
            bool secondTried;
        };
        std::vector<Choice> choices;
        for (;;) {
            // Propagation has to empty the queue first: probing ends each trial with undoTo(),
            // which drops whatever is still queued.
            bool consistent = propagate() && probe(count.nodes);
            // Probing counts its trials but does not stop at the limit, so the count is checked
            // here, before its outcome is used.
            if (count.nodes > nodeLimit) {
                count.solutions = -1;
                count.solution.clear();
                return count;
            }
            if (consistent && left_ == 0) {
                ++count.solutions;
                if (count.solutions == 1)
                    count.solution.assign(value_.begin(), value_.end());
                // Unseen cells are free: any solution then has a twin.
                if (count.solutions >= 2 || unseen_) {
                    count.solutions = 2;
                    count.solution.clear();
                    break;
                }
                // A first solution is treated like a dead end, which sends the search back to look
                // for a second one.
                consistent = false;
            }
            if (consistent) {
                if (++count.nodes > nodeLimit) {
                    count.solutions = -1;
                    count.solution.clear();
                    return count;
                }
                // left_ is above 0 here, so there is an undecided cell to find.
                int cell = branchCell(choices.empty() ? 0 : choices.back().cell);
                // The mark is taken before the cell is set, so undoing to it removes the choice
                // itself along with all that followed from it.
                choices.push_back({trail_.size(), cell, false});
                set(cell, 1);
                continue;
            }
            // Back to the latest choice whose other value is still untried.
            while (!choices.empty() && choices.back().secondTried) {
                undoTo(choices.back().trail);
                choices.pop_back();
            }
            if (choices.empty())
                break;
            // Cells fixed by probing under the first value go as well; they held only for that
            // value.
            undoTo(choices.back().trail);
            choices.back().secondTried = true;
            set(choices.back().cell, 0);
        }
        if (count.solutions == 1)
            for (int& v : count.solution)
                v = v < 0 ? 0 : v;
        return count;
    }

private:
    // Visits the cell itself and its neighbours, cut off at the edges. The relation works both
    // ways: the same loop gives the cells a clue counts and the clues that count a cell.
    template <class Visit>
    void forBlock(int center, Visit visit) const
    {
        int r = center / width_;
        int c = center % width_;
        for (int rr = std::max(r - 1, 0); rr <= std::min(r + 1, height_ - 1); ++rr)
            for (int cc = std::max(c - 1, 0); cc <= std::min(c + 1, width_ - 1); ++cc)
                visit(rr * width_ + cc);
    }

    // The flag keeps a clue in the queue at most once, however many cells of its block change
    // before it is looked at.
    void queue(int clue)
    {
        if (!queued_[static_cast<std::size_t>(clue)]) {
            queued_[static_cast<std::size_t>(clue)] = 1;
            pending_.push_back(clue);
        }
    }

    // The cell must be undecided and seen by a clue, or left_ no longer tells how many cells
    // remain. The clues around it are only queued here; propagate() judges them.
    void set(int cell, int value)
    {
        value_[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(value);
        trail_.push_back(cell);
        --left_;
        forBlock(cell, [&](int k) {
            --open_[static_cast<std::size_t>(k)];
            painted_[static_cast<std::size_t>(k)] += static_cast<std::int8_t>(value);
            if (clues_[static_cast<std::size_t>(k)] >= 0)
                queue(k);
        });
    }

    // Queued clues can be dropped: marks are taken when the queue is empty, so anything queued now
    // comes from values about to be undone.
    void undoTo(std::size_t mark)
    {
        for (int k : pending_)
            queued_[static_cast<std::size_t>(k)] = 0;
        pending_.clear();
        while (trail_.size() > mark) {
            int cell = trail_.back();
            trail_.pop_back();
            int value = value_[static_cast<std::size_t>(cell)];
            value_[static_cast<std::size_t>(cell)] = -1;
            ++left_;
            forBlock(cell, [&](int k) {
                ++open_[static_cast<std::size_t>(k)];
                painted_[static_cast<std::size_t>(k)] -= static_cast<std::int8_t>(value);
            });
        }
    }

    // Leaves the queue empty on success and on failure alike. On failure the cells set so far stay
    // set, and the caller has to undo them.
    bool propagate()
    {
        while (!pending_.empty()) {
            int clue = pending_.back();
            pending_.pop_back();
            queued_[static_cast<std::size_t>(clue)] = 0;
            // A clue of 5 with 2 painted and 3 open cells needs 3, so all three are painted. With
            // 5 painted and 2 open it needs 0, so both are marked. With 6 painted it needs -1, a
            // contradiction.
            int need = clues_[static_cast<std::size_t>(clue)] - painted_[static_cast<std::size_t>(clue)];
            int open = open_[static_cast<std::size_t>(clue)];
            if (need < 0 || need > open) {
                for (int k : pending_)
                    queued_[static_cast<std::size_t>(k)] = 0;
                pending_.clear();
                return false;
            }
            if (open > 0 && (need == 0 || need == open))
                forBlock(clue, [&](int cell) {
                    // set() lowers open_ and queues this same clue again, so the loop relies on
                    // the need and open read before it.
                    if (value_[static_cast<std::size_t>(cell)] < 0)
                        set(cell, need == 0 ? 0 : 1);
                });
        }
        return true;
    }

    // Failed cells: a cell one of whose values leads, by the clue rule
    // alone, to a contradiction takes the other value; again until no cell
    // changes. Without this a wrong choice in one row may be found wrong
    // only rows later, after every combination of the choices between.
    // Each trial counts as a node. False on a contradiction.
    bool probe(std::int64_t& nodes)
    {
        bool changed = true;
        while (changed && left_ > 0) {
            changed = false;
            for (int cell = 0; cell < static_cast<int>(value_.size()) && left_ > 0; ++cell) {
                if (!seen_[static_cast<std::size_t>(cell)] || value_[static_cast<std::size_t>(cell)] >= 0)
                    continue;
                for (int value : {1, 0}) {
                    ++nodes;
                    std::size_t mark = trail_.size();
                    set(cell, value);
                    bool fits = propagate();
                    // The trial is undone even when it fits, or even fills the board: fitting
                    // proves nothing about the other value.
                    undoTo(mark);
                    if (fits)
                        continue;
                    set(cell, 1 - value);
                    // The other value is meant to stay, on the trail above the latest choice's
                    // mark, so backtracking still removes it. If it fails too, neither value is
                    // possible and the choices above are wrong.
                    if (!propagate())
                        return false;
                    changed = true;
                    break;
                }
            }
        }
        return true;
    }

    // The first undecided cell from `from` on, in index order: the search
    // sweeps the board row by row, so that a wrong choice meets its
    // contradiction within a few rows rather than after choices far away.
    // Every cell before the latest choice's cell is decided while that
    // choice stands, so the sweep need not look there.
    int branchCell(int from) const
    {
        for (int cell = from; cell < static_cast<int>(value_.size()); ++cell)
            if (seen_[static_cast<std::size_t>(cell)] && value_[static_cast<std::size_t>(cell)] < 0)
                return cell;
        return -1;
    }

    int width_;
    int height_;
    // A reference, so the caller's clues must outlive the search.
    const std::vector<int>& clues_;
    std::vector<std::int8_t> value_;
    std::vector<std::int8_t> painted_;
    std::vector<std::int8_t> open_;
    std::vector<std::uint8_t> seen_;
    std::vector<std::uint8_t> queued_;
    std::vector<int> pending_;
    std::vector<int> trail_;
    int left_ = 0;
    bool unseen_ = false;
};

} // namespace

SolutionCount countSolutions(int width, int height, const std::vector<int>& clues, std::int64_t nodeLimit)
{
    // Unusable sizes give the default result, 0 solutions, the same as clues that contradict each
    // other. The product is taken in size_t, so large sizes do not overflow an int.
    if (width <= 0 || height <= 0 || clues.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return {};
    Search search(width, height, clues);
    return search.run(nodeLimit);
}

} // namespace puzzle_generator
