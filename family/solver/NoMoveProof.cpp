#include "family/solver/NoMoveProof.h"

#include "family/solver/DapploEquation.h"
#include "family/solver/SplitRules.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// An equation's content: its variables (in cell order) and its value.
struct Content {
    int cells[DapploEquation::kMaxVariables];
    int count;
    int value;
};

bool decides(const Content& c) { return c.count >= 1 && (c.value == 0 || c.value == c.count); }

bool sameContent(const Content& a, const Content& b)
{
    return a.count == b.count && a.value == b.value && std::equal(a.cells, a.cells + a.count, b.cells);
}

std::uint64_t hashOf(const Content& c)
{
    std::uint64_t h = 1469598103934665603ull ^ static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.value));
    h = (h ^ static_cast<std::uint64_t>(c.count)) * 1099511628211ull;
    for (int i = 0; i < c.count; ++i)
        h = (h ^ static_cast<std::uint32_t>(c.cells[i])) * 1099511628211ull;
    return h ^ (h >> 29);
}

using split_rules::Bounds;
using split_rules::bitCount;
using split_rules::rule3Value;
using split_rules::sharedBounds;

// The closure's tables. They live for the thread and keep their capacity,
// so after the first proofs one allocates nothing.
struct Closure {
    std::vector<Content> contents;
    std::vector<int> slots; // open addressing by hashOf, -1 empty
    // Per cell the contents having it as a variable, as linked nodes.
    struct Node {
        int content;
        int next;
    };
    std::vector<int> cellHead;
    std::vector<Node> nodes;
    std::vector<unsigned> seen;
    unsigned seenStamp = 0;
    std::vector<int> group;
    std::vector<std::uint64_t> groupMasks;

    void reset(int cellCount)
    {
        contents.clear();
        nodes.clear();
        cellHead.assign(static_cast<std::size_t>(cellCount), -1);
        if (slots.size() < 1024)
            slots.resize(1024);
        std::fill(slots.begin(), slots.end(), -1);
    }

    void rehash()
    {
        slots.assign(slots.size() * 2, -1);
        std::size_t mask = slots.size() - 1;
        for (std::size_t id = 0; id < contents.size(); ++id) {
            std::size_t at = static_cast<std::size_t>(hashOf(contents[id])) & mask;
            while (slots[at] >= 0)
                at = (at + 1) & mask;
            slots[at] = static_cast<int>(id);
        }
    }

    // Adds the content unless it is there already.
    void add(const Content& c)
    {
        if (2 * (contents.size() + 1) > slots.size())
            rehash();
        std::size_t mask = slots.size() - 1;
        std::size_t at = static_cast<std::size_t>(hashOf(c)) & mask;
        for (; slots[at] >= 0; at = (at + 1) & mask)
            if (sameContent(contents[static_cast<std::size_t>(slots[at])], c))
                return;
        int id = static_cast<int>(contents.size());
        slots[at] = id;
        contents.push_back(c);
        for (int i = 0; i < c.count; ++i) {
            std::size_t cell = static_cast<std::size_t>(c.cells[i]);
            nodes.push_back({id, cellHead[cell]});
            cellHead[cell] = static_cast<int>(nodes.size()) - 1;
        }
    }

    unsigned nextSeen()
    {
        if (seen.size() < contents.size())
            seen.resize(contents.size() * 2, 0);
        if (++seenStamp == 0) {
            std::fill(seen.begin(), seen.end(), 0u);
            seenStamp = 1;
        }
        return seenStamp;
    }
};

Closure& closure()
{
    static Closure instance;
    return instance;
}

// What the split rule derives from E and F, as the search derives it: when
// the bounds of their common cells meet and one of the three parts decides
// its cells, the common part with that value and each equation without it.
// False when a derived content decides its cells.
bool splitWithoutStep(Closure& closure, const Content& e, const Content& f)
{
    Content common{};
    Content eOnly{};
    Content fOnly{};
    int i = 0;
    int j = 0;
    while (i < e.count || j < f.count) {
        if (j == f.count || (i < e.count && e.cells[i] < f.cells[j]))
            eOnly.cells[eOnly.count++] = e.cells[i++];
        else if (i == e.count || f.cells[j] < e.cells[i])
            fOnly.cells[fOnly.count++] = f.cells[j++];
        else {
            common.cells[common.count++] = e.cells[i++];
            ++j;
        }
    }
    int n = common.count;
    if (n == 0)
        return true;
    Bounds b = sharedBounds(n, e.count, e.value, f.count, f.value);
    if (b.lower != b.upper)
        return true;
    int u = b.upper;
    bool useful = u == 0 || u == n || e.value == u || e.count - n == e.value - u || f.value == u ||
                  f.count - n == f.value - u;
    if (!useful)
        return true;
    common.value = u;
    eOnly.value = e.value - u;
    fOnly.value = f.value - u;
    for (const Content* part : {&common, &eOnly, &fOnly}) {
        if (part->count < 1)
            continue;
        if (decides(*part))
            return false;
        closure.add(*part);
    }
    return true;
}

// Rule 3 around every content A of the closure: for every B and G meeting
// A (A itself included, standing for copies of it and for the equations
// that do not meet it), whether the cells of G outside the common part of
// A and B, or outside the rest of A, are forced. False when some are.
bool rule3WithoutStep(Closure& closure, int width)
{
    std::vector<int>& group = closure.group;
    std::vector<std::uint64_t>& masks = closure.groupMasks;
    int total = static_cast<int>(closure.contents.size());
    for (int a = 0; a < total; ++a) {
        const Content& ca = closure.contents[static_cast<std::size_t>(a)];
        int topRow = ca.cells[0] / width;
        int leftColumn = ca.cells[0] % width;
        for (int v = 1; v < ca.count; ++v)
            leftColumn = std::min(leftColumn, ca.cells[v] % width);
        // A window of 7 by 7 cells holds A and every content that meets it
        // (each lies in one clue block).
        topRow -= 2;
        leftColumn -= 2;
        unsigned stamp = closure.nextSeen();
        group.clear();
        for (int v = 0; v < ca.count; ++v)
            for (int node = closure.cellHead[static_cast<std::size_t>(ca.cells[v])]; node >= 0;
                 node = closure.nodes[static_cast<std::size_t>(node)].next) {
                int id = closure.nodes[static_cast<std::size_t>(node)].content;
                if (closure.seen[static_cast<std::size_t>(id)] == stamp)
                    continue;
                closure.seen[static_cast<std::size_t>(id)] = stamp;
                group.push_back(id);
            }
        masks.assign(group.size(), 0);
        std::uint64_t ma = 0;
        for (std::size_t m = 0; m < group.size(); ++m) {
            const Content& member = closure.contents[static_cast<std::size_t>(group[m])];
            for (int v = 0; v < member.count; ++v) {
                int row = member.cells[v] / width - topRow;
                int column = member.cells[v] % width - leftColumn;
                if (row < 0 || row >= 7 || column < 0 || column >= 7)
                    return false;
                masks[m] |= std::uint64_t{1} << (row * 7 + column);
            }
            if (group[m] == a)
                ma = masks[m];
        }
        for (std::size_t bi = 0; bi < group.size(); ++bi) {
            const Content& cb = closure.contents[static_cast<std::size_t>(group[bi])];
            std::uint64_t shared = ma & masks[bi];
            int s = bitCount(shared);
            int o = ca.count - s;
            Bounds bounds = sharedBounds(s, ca.count, ca.value, cb.count, cb.value);
            if (bounds.lower > bounds.upper)
                continue;
            int minNonShared = ca.value - bounds.upper;
            int maxNonShared = ca.value - bounds.lower;
            for (std::size_t gi = 0; gi < group.size(); ++gi) {
                const Content& cg = closure.contents[static_cast<std::size_t>(group[gi])];
                int i = bitCount(masks[gi] & shared);
                int j = bitCount(masks[gi] & ma) - i;
                if (cg.count - i >= 1 &&
                    rule3Value(i, cg.count - i, s, bounds.lower, bounds.upper, cg.value) >= 0)
                    return false;
                if (cg.count - j >= 1 &&
                    rule3Value(j, cg.count - j, o, minNonShared, maxNonShared, cg.value) >= 0)
                    return false;
            }
        }
    }
    return true;
}

} // namespace

bool NoMoveProof::provesNoMove(const SolverCells& cells)
{
    int width = cells.width;
    int height = cells.height;
    if (width <= 0 || height <= 0)
        return false;
    Closure& c = closure();
    c.reset(cells.count());

    // The clue equations, as the search collects them.
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            int clue = cells.hint(row * width + column);
            if (clue < 0)
                continue;
            Content content{};
            content.value = clue;
            for (int r = std::max(row - 1, 0); r <= std::min(row + 1, height - 1); ++r)
                for (int k = std::max(column - 1, 0); k <= std::min(column + 1, width - 1); ++k) {
                    int current = cells.currentValue(r * width + k);
                    if (current < 0)
                        content.cells[content.count++] = r * width + k;
                    else if (current == 1)
                        --content.value;
                }
            if (content.count < 1)
                continue;
            // A contradiction or a step: the search has its answer without
            // the passes, and this proof is not for it.
            if (decides(content) || content.value < 0 || content.value > content.count)
                return false;
            c.add(content);
        }
    if (c.contents.empty())
        return false;

    // The split rule's closure: each content met with every content before
    // it that shares a cell, so that every pair is tried once.
    std::size_t limit = 4 * c.contents.size() + 4096;
    for (std::size_t x = 0; x < c.contents.size(); ++x) {
        if (c.contents.size() > limit)
            return false;
        Content e = c.contents[x];
        unsigned stamp = c.nextSeen();
        for (int v = 0; v < e.count; ++v)
            for (int node = c.cellHead[static_cast<std::size_t>(e.cells[v])]; node >= 0;
                 node = c.nodes[static_cast<std::size_t>(node)].next) {
                int y = c.nodes[static_cast<std::size_t>(node)].content;
                if (static_cast<std::size_t>(y) >= x || c.seen[static_cast<std::size_t>(y)] == stamp)
                    continue;
                c.seen[static_cast<std::size_t>(y)] = stamp;
                Content f = c.contents[static_cast<std::size_t>(y)];
                if (!splitWithoutStep(c, e, f))
                    return false;
            }
    }
    return rule3WithoutStep(c, width);
}
