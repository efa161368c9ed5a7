#include "family/solver/SplitReach.h"

#include "family/solver/CellsMirror.h"
#include "family/solver/SplitRules.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

// What the searches know of the board, kept from one search to the next (a
// cache of facts, nothing more: every answer is the one a search of the
// cells as they are now gives). Per cell: the clue equation of its clue as
// the search builds it, packed (see contentOf), and the pairs it makes
// whose split gives a step, as bits of the 24 places of the partner (see
// kPartners); the number of cells with such a pair.
//
// Both are pure functions of the cells, and of nothing far: a clue's
// content reads its 3 by 3 block, a pair's test the two contents. So the
// cells they were made from are kept beside them, and a search first
// brings those to the cells it is given (from the log of the cells
// written, when it has one, or by comparing them): where a value differs,
// the contents of the clues around it are made again, and where a content
// changed, its own pairs and those its neighbours have with it. Cells of
// another size or with other clues make everything again.
struct SplitReachTables {
    int width = 0;
    int height = 0;
    CellsMirror cells;
    std::vector<std::uint32_t> content;
    std::vector<std::uint32_t> pairs;
    long long cellsWithPairs = 0;
    // Scratch of an update: the clues whose content is to be made again,
    // and those whose content changed.
    std::vector<unsigned> stamp;
    unsigned current = 0;
    std::vector<int> dirty;
    std::vector<int> changed;
    // Scratch of keepCluesNearPairs: the cells near the pairs' clues.
    std::vector<unsigned> near;
    unsigned nearCurrent = 0;
};

void SolverWorkspace::SplitReachTablesDeleter::operator()(SplitReachTables* tables) const { delete tables; }

SplitReachTables& SolverWorkspace::splitReachTables()
{
    if (!splitReachTables_)
        splitReachTables_.reset(new SplitReachTables());
    return *splitReachTables_;
}

namespace {

constexpr std::uint32_t kNoContent = 0;
constexpr std::uint32_t kHasContent = 1u << 17;

struct Content {
    unsigned mask;
    int count;
    int value;
};

Content unpack(std::uint32_t packed)
{
    return {packed & 0x1ffu, static_cast<int>(packed >> 9 & 0xfu), static_cast<int>(packed >> 13 & 0xfu)};
}

// The clue equation of `cell`, as the search builds it, packed; kNoContent
// without a clue or without undecided cells.
std::uint32_t contentOf(const SolverCells& cells, int cell)
{
    int hint = cells.hint(cell);
    if (hint < 0)
        return kNoContent;
    int row = cell / cells.width;
    int column = cell % cells.width;
    unsigned mask = 0;
    int count = 0;
    int value = hint;
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
            if (!cells.isInFrame(column + dc, row + dr))
                continue;
            int current = cells.currentValue((row + dr) * cells.width + column + dc);
            if (current < 0) {
                mask |= 1u << ((dr + 1) * 3 + dc + 1);
                ++count;
            } else if (current == 1) {
                --value;
            }
        }
    // A clue the board contradicts has no place here (the clue scan answers
    // for such boards); it is kept out of the pairs all the same.
    if (count < 1 || value < 0 || value > count)
        return kNoContent;
    return kHasContent | mask | static_cast<std::uint32_t>(count) << 9 | static_cast<std::uint32_t>(value) << 13;
}

// For a clue F at (dr, dc) from E, the bits of E's block that lie in F's.
struct Overlaps {
    unsigned masks[5][5];
    Overlaps()
    {
        for (int a = -2; a <= 2; ++a)
            for (int b = -2; b <= 2; ++b) {
                unsigned mask = 0;
                for (int x = -1; x <= 1; ++x)
                    for (int y = -1; y <= 1; ++y)
                        if (std::abs(x - a) <= 1 && std::abs(y - b) <= 1)
                            mask |= 1u << ((x + 1) * 3 + y + 1);
                masks[a + 2][b + 2] = mask;
            }
    }
};

const Overlaps kOverlaps;

bool decides(int count, int value) { return count >= 1 && (value == 0 || value == count); }

// Whether the split of E and F sharing n cells, were the pass to accept it,
// gives a part with cells that it decides: a step. Such a split also passes
// the pass's own test (split_rules::splitKeeps), which asks less.
bool sharedSplitGivesStep(int n, const Content& e, const Content& f)
{
    if (n == 0)
        return false;
    split_rules::Bounds b = split_rules::sharedBounds(n, e.count, e.value, f.count, f.value);
    if (b.lower != b.upper)
        return false;
    int u = b.upper;
    return decides(n, u) || decides(e.count - n, e.value - u) || decides(f.count - n, f.value - u);
}

// The same for every n, count and value of a block (0 to 9), worked out
// once: the boards ask it of every pair of clues.
struct StepTable {
    std::vector<std::uint8_t> gives;
    static int index(int n, const Content& e, const Content& f)
    {
        return (((n * 10 + e.count) * 10 + e.value) * 10 + f.count) * 10 + f.value;
    }
    StepTable() : gives(100000, 0)
    {
        for (int n = 0; n <= 9; ++n)
            for (int ce = 0; ce <= 9; ++ce)
                for (int ve = 0; ve <= 9; ++ve)
                    for (int cf = 0; cf <= 9; ++cf)
                        for (int vf = 0; vf <= 9; ++vf) {
                            Content e{0, ce, ve};
                            Content f{0, cf, vf};
                            gives[static_cast<std::size_t>(index(n, e, f))] = sharedSplitGivesStep(n, e, f) ? 1 : 0;
                        }
    }
};

const StepTable kStepTable;

// Whether the split of E and F (F at (dr, dc)) gives a step (contents as
// contentOf packs them: counts 1 to 9, values within them).
bool splitGivesStep(const Content& e, const Content& f, int dr, int dc)
{
    int n = split_rules::bitCount(e.mask & kOverlaps.masks[dr + 2][dc + 2]);
    return kStepTable.gives[static_cast<std::size_t>(StepTable::index(n, e, f))] != 0;
}

// The 24 places of a partner within two cells, in the order of the bits
// of SplitReachTables::pairs.
struct Partners {
    int dr[24];
    int dc[24];
    Partners()
    {
        int k = 0;
        for (int r = -2; r <= 2; ++r)
            for (int c = -2; c <= 2; ++c)
                if (r != 0 || c != 0) {
                    dr[k] = r;
                    dc[k] = c;
                    ++k;
                }
    }
};

const Partners kPartners;

// The place of E seen from a partner at place k of E.
int mirrored(int k) { return 23 - k; }

bool pairGivesStep(const SplitReachTables& t, int cell, int k)
{
    int row = cell / t.width + kPartners.dr[k];
    int column = cell % t.width + kPartners.dc[k];
    if (row < 0 || column < 0 || row >= t.height || column >= t.width)
        return false;
    std::uint32_t e = t.content[static_cast<std::size_t>(cell)];
    std::uint32_t f = t.content[static_cast<std::size_t>(row * t.width + column)];
    return e != kNoContent && f != kNoContent && splitGivesStep(unpack(e), unpack(f), kPartners.dr[k], kPartners.dc[k]);
}

void setPairs(SplitReachTables& t, int cell, std::uint32_t pairs)
{
    std::uint32_t& kept = t.pairs[static_cast<std::size_t>(cell)];
    t.cellsWithPairs += (pairs != 0) - (kept != 0);
    kept = pairs;
}

std::uint32_t pairsOf(const SplitReachTables& t, int cell)
{
    std::uint32_t pairs = 0;
    for (int k = 0; k < 24; ++k)
        if (pairGivesStep(t, cell, k))
            pairs |= 1u << k;
    return pairs;
}

void rebuild(SplitReachTables& t, const SolverCells& cells)
{
    t.width = cells.width;
    t.height = cells.height;
    std::size_t count = static_cast<std::size_t>(cells.count());
    t.content.assign(count, kNoContent);
    t.pairs.assign(count, 0);
    t.stamp.assign(count, 0);
    t.current = 0;
    t.near.assign(count, 0);
    t.nearCurrent = 0;
    t.cellsWithPairs = 0;
    for (int cell = 0; cell < cells.count(); ++cell)
        t.content[static_cast<std::size_t>(cell)] = contentOf(cells, cell);
    // Each pair once, from its first clue in cell order (the places from 12
    // on): the test is the same either way round (the shared cells, the
    // bounds and the three parts do not depend on which clue is E).
    for (int row = 0; row < t.height; ++row)
        for (int column = 0; column < t.width; ++column) {
            std::size_t cell = static_cast<std::size_t>(row * t.width + column);
            if (t.content[cell] == kNoContent)
                continue;
            Content e = unpack(t.content[cell]);
            for (int k = 12; k < 24; ++k) {
                int r = row + kPartners.dr[k];
                int c = column + kPartners.dc[k];
                if (r >= t.height || c < 0 || c >= t.width)
                    continue;
                std::size_t partner = static_cast<std::size_t>(r * t.width + c);
                if (t.content[partner] == kNoContent ||
                    !splitGivesStep(e, unpack(t.content[partner]), kPartners.dr[k], kPartners.dc[k]))
                    continue;
                t.pairs[cell] |= 1u << k;
                t.pairs[partner] |= 1u << mirrored(k);
            }
        }
    for (std::uint32_t pairs : t.pairs)
        t.cellsWithPairs += pairs != 0;
}

// Brings the tables to `cells` (see SplitReachTables).
void update(SplitReachTables& t, const SolverCells& cells, const CellChanges& changes)
{
    if (++t.current == 0) {
        std::fill(t.stamp.begin(), t.stamp.end(), 0u);
        t.current = 1;
    }
    t.dirty.clear();
    t.changed.clear();
    int width = cells.width;
    bool followed = t.cells.sync(cells, changes, [&](int index) {
        int row = index / width;
        int column = index % width;
        for (int r = std::max(row - 1, 0); r <= std::min(row + 1, cells.height - 1); ++r)
            for (int c = std::max(column - 1, 0); c <= std::min(column + 1, width - 1); ++c) {
                int clue = r * width + c;
                if (t.stamp[static_cast<std::size_t>(clue)] != t.current && cells.hint(clue) >= 0) {
                    t.stamp[static_cast<std::size_t>(clue)] = t.current;
                    t.dirty.push_back(clue);
                }
            }
    });
    if (!followed) {
        rebuild(t, cells);
        return;
    }
    for (int clue : t.dirty) {
        std::uint32_t content = contentOf(cells, clue);
        if (content != t.content[static_cast<std::size_t>(clue)]) {
            t.content[static_cast<std::size_t>(clue)] = content;
            t.changed.push_back(clue);
        }
    }
    // A changed content changes its own pairs, and the pair each partner
    // has with it (the partner's bit towards it).
    // (the same test either way round, see rebuild).
    for (int clue : t.changed) {
        std::uint32_t own = pairsOf(t, clue);
        setPairs(t, clue, own);
        int row = clue / width;
        int column = clue % width;
        for (int k = 0; k < 24; ++k) {
            int r = row + kPartners.dr[k];
            int c = column + kPartners.dc[k];
            if (r < 0 || c < 0 || r >= cells.height || c >= width)
                continue;
            int partner = r * width + c;
            std::uint32_t bit = 1u << mirrored(k);
            std::uint32_t pairs = t.pairs[static_cast<std::size_t>(partner)] & ~bit;
            if (own >> k & 1u)
                pairs |= bit;
            setPairs(t, partner, pairs);
        }
    }
}

} // namespace

int SplitReach::nearestPairRing(const SolverCells& cells, int row, int column, SolverWorkspace& workspace,
                                const CellChanges& changes)
{
    int width = cells.width;
    int height = cells.height;
    if (width <= 0 || height <= 0)
        return -1;
    SplitReachTables& t = workspace.splitReachTables();
    update(t, cells, changes);
    if (t.cellsWithPairs == 0)
        return -1;
    auto ring = [&](int r, int c) { return std::max(std::abs(r - row), std::abs(c - column)); };
    // A pair is met at the ring of its farther clue, when that one is
    // visited: its partner, within two cells, is on that ring or inside it.
    auto pairAt = [&](int r, int c, int k) {
        std::uint32_t pairs = t.pairs[static_cast<std::size_t>(r * width + c)];
        for (; pairs != 0; pairs &= pairs - 1) {
            int place = __builtin_ctz(pairs);
            if (ring(r + kPartners.dr[place], c + kPartners.dc[place]) <= k)
                return true;
        }
        return false;
    };
    int farthest = std::max({std::abs(row), std::abs(row - (height - 1)), std::abs(column), std::abs(column - (width - 1))});
    for (int k = 0; k <= farthest; ++k) {
        int top = row - k;
        int bottom = row + k;
        for (int r = std::max(top, 0); r <= std::min(bottom, height - 1); ++r) {
            bool edgeRow = r == top || r == bottom;
            for (int c = std::max(column - k, 0); c <= std::min(column + k, width - 1); ++c) {
                if (!edgeRow && c != column - k && c != column + k) {
                    // Inside the ring: jump to its right edge.
                    c = column + k - 1;
                    continue;
                }
                if (pairAt(r, c, k))
                    return k;
            }
        }
    }
    return -1;
}

void SplitReach::keepCluesNearPairs(const SolverCells& cells, int row, int column, int inner, int outer, int margin,
                                    SolverWorkspace& workspace, std::vector<int>& clues, const CellChanges& changes)
{
    int width = cells.width;
    int height = cells.height;
    if (width <= 0 || height <= 0) {
        clues.clear();
        return;
    }
    SplitReachTables& t = workspace.splitReachTables();
    update(t, cells, changes);
    if (++t.nearCurrent == 0) {
        std::fill(t.near.begin(), t.near.end(), 0u);
        t.nearCurrent = 1;
    }
    // The pairs' clues from `inner` to `outer`, each marking the cells
    // within `margin` of it.
    auto mark = [&](int r, int c) {
        int left = std::max(c - margin, 0);
        int right = std::min(c + margin, width - 1);
        for (int y = std::max(r - margin, 0); y <= std::min(r + margin, height - 1); ++y) {
            auto line = t.near.begin() + static_cast<std::ptrdiff_t>(y) * width;
            std::fill(line + left, line + right + 1, t.nearCurrent);
        }
    };
    if (t.cellsWithPairs > 0)
        for (int r = std::max(row - outer, 0); r <= std::min(row + outer, height - 1); ++r) {
            bool holeRow = std::abs(r - row) < inner;
            for (int c = std::max(column - outer, 0); c <= std::min(column + outer, width - 1); ++c) {
                if (holeRow && std::abs(c - column) < inner) {
                    // Inside the hole: on to its first column past it.
                    c = column + inner - 1;
                    continue;
                }
                if (t.pairs[static_cast<std::size_t>(r * width + c)] != 0)
                    mark(r, c);
            }
        }
    clues.erase(std::remove_if(clues.begin(), clues.end(),
                               [&](int clue) {
                                   return clue < 0 || clue >= cells.count() ||
                                          t.near[static_cast<std::size_t>(clue)] != t.nearCurrent;
                               }),
                clues.end());
}
