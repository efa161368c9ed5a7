#include "family/solver/SplitReach.h"

#include "family/solver/SplitRules.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

// The clue contents met by one search, by cell: the undecided cells of the
// block as bits (dr + 1) * 3 + (dc + 1), their number and the clue less its
// painted cells, packed, made once per cell and search (the stamp tells
// which are of this search).
struct SplitReachTables {
    std::vector<unsigned> stamp;
    std::vector<std::uint32_t> content;
    unsigned current = 0;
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

// Whether the split of E and F (F at (dr, dc)), were the pass to accept it,
// gives a part with cells that it decides: a step. Such a split also passes
// the pass's own test (split_rules::splitKeeps), which asks less.
bool splitGivesStep(const Content& e, const Content& f, int dr, int dc)
{
    int n = split_rules::bitCount(e.mask & kOverlaps.masks[dr + 2][dc + 2]);
    if (n == 0)
        return false;
    split_rules::Bounds b = split_rules::sharedBounds(n, e.count, e.value, f.count, f.value);
    if (b.lower != b.upper)
        return false;
    int u = b.upper;
    return decides(n, u) || decides(e.count - n, e.value - u) || decides(f.count - n, f.value - u);
}

} // namespace

int SplitReach::nearestPairRing(const SolverCells& cells, int row, int column, SolverWorkspace& workspace)
{
    int width = cells.width;
    int height = cells.height;
    if (width <= 0 || height <= 0)
        return -1;
    SplitReachTables& t = workspace.splitReachTables();
    std::size_t cellCount = static_cast<std::size_t>(cells.count());
    if (t.stamp.size() < cellCount) {
        t.stamp.resize(cellCount, 0);
        t.content.resize(cellCount, kNoContent);
    }
    if (++t.current == 0) {
        std::fill(t.stamp.begin(), t.stamp.end(), 0u);
        t.current = 1;
    }
    auto content = [&](int cell) {
        if (t.stamp[static_cast<std::size_t>(cell)] != t.current) {
            t.stamp[static_cast<std::size_t>(cell)] = t.current;
            t.content[static_cast<std::size_t>(cell)] = contentOf(cells, cell);
        }
        return t.content[static_cast<std::size_t>(cell)];
    };
    auto ring = [&](int r, int c) { return std::max(std::abs(r - row), std::abs(c - column)); };
    // A pair is met at the ring of its farther clue, when that one is
    // visited: its partner, within two cells, is on that ring or inside it.
    auto pairAt = [&](int r, int c, int k) {
        std::uint32_t packed = content(r * width + c);
        if (packed == kNoContent)
            return false;
        Content e = unpack(packed);
        for (int dr = -2; dr <= 2; ++dr)
            for (int dc = -2; dc <= 2; ++dc) {
                int fr = r + dr;
                int fc = c + dc;
                if ((dr == 0 && dc == 0) || fr < 0 || fc < 0 || fr >= height || fc >= width || ring(fr, fc) > k)
                    continue;
                std::uint32_t other = content(fr * width + fc);
                if (other != kNoContent && splitGivesStep(e, unpack(other), dr, dc))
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
