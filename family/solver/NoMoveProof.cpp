#include "family/solver/NoMoveProof.h"

#include "family/solver/DapploEqSolver.h"
#include "family/solver/DapploEquation.h"
#include "family/solver/SolverWorkspace.h"
#include "family/solver/SplitRules.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

namespace {

// An equation's content: its variables (in cell order) and its value.
struct Content {
    int cells[DapploEquation::kMaxVariables];
    int count;
    int value;
};

// Where a content lies: the top row and the left column of its cells, and
// its cells as bits r * 3 + c of the 3 by 3 block from there (every content
// lies in one clue block).
struct Place {
    int row;
    int column;
    unsigned block;
};

// The bits of a 3 by 3 block spread to rows of 7.
std::uint64_t spreadBlock(unsigned block)
{
    std::uint64_t bits = 0;
    for (int k = 0; k < 9; ++k)
        if (block >> k & 1u)
            bits |= std::uint64_t{1} << (k / 3 * 7 + k % 3);
    return bits;
}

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
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    return h ^ (h >> 33);
}

using split_rules::Bounds;
using split_rules::bitCount;
using split_rules::rule3Value;
using split_rules::sharedBounds;

} // namespace

// The closure's tables, kept in the caller's workspace (see
// SolverWorkspace): after the first proofs one allocates nothing.
struct NoMoveClosure {
    std::vector<Content> contents;
    std::vector<Place> places;
    int width = 0;
    // False once a content does not lie in one 3 by 3 block.
    bool placed = true;
    std::uint64_t spread[512];
    bool spreadMade = false;
    std::vector<int> slots; // open addressing by hashOf, -1 empty
    // Per cell the contents having it as a variable, as linked nodes.
    struct Node {
        int content;
        int next;
    };
    std::vector<int> cellHead;
    std::vector<Node> nodes;
    // Per content its component: the clue contents linked by shared cells
    // (a derived content's cells are its sources', so it joins their
    // component, `adding`), as a union-find over the clue contents; and
    // per component root whether something in it was forced.
    std::vector<int> componentOf;
    std::vector<int> parent;
    std::vector<char> forced;
    int adding = -1;
    // The cells whose head is set, so that the next proof clears only them.
    std::vector<int> headed;
    std::vector<unsigned> seen;
    unsigned seenStamp = 0;
    // For ruleThreeForcesNothing: the contents of the last array proved
    // and their table (as `contents` and `slots`), and cells marked by stamp.
    std::vector<Content> previous;
    std::vector<int> previousSlots;
    bool lastProved = false;
    std::vector<unsigned> cellMark;
    unsigned cellMarkStamp = 0;
    std::vector<int> group;
    std::vector<std::uint64_t> groupMasks;
    // Rule 3 around one content: the pairs it makes and the members that
    // can take part.
    struct Pair {
        std::uint64_t shared;
        int s;
        int lower;
        int upper;
    };
    struct Member {
        std::uint64_t mask;
        int inA;
        int count;
        int value;
        int zeros;
    };
    std::vector<Pair> pairs;
    std::vector<Member> live;
    // Neighbourhoods already shown to force nothing under rule 3. The test
    // around A reads only the contents meeting A, placed relative to A (their
    // cells as bits of the 7 by 7 window, and their values), so A' with the
    // same neighbourhood, in the same order, has the same answer: on boards
    // whose clues repeat (a checkerboard) most contents are met again this
    // way. A neighbourhood is kept as its members' bits, values and which
    // one is A, in a pool of bounded size.
    struct Known {
        std::uint64_t hash;
        std::uint32_t start;
        std::uint32_t size; // 0: an empty slot
    };
    static constexpr std::size_t kKnownPoolLimit = std::size_t{1} << 20;
    std::vector<Known> known;
    std::vector<std::uint64_t> knownPool;
    std::size_t knownCount = 0;
    std::vector<std::uint64_t> neighbourhood;

    // `expected`: the contents about to be added (the clues), so that the
    // tables take their size once.
    void reset(int cellCount, int boardWidth, std::size_t expected, bool keepKnown = false)
    {
        if (!spreadMade) {
            for (unsigned block = 0; block < 512; ++block)
                spread[block] = spreadBlock(block);
            spreadMade = true;
        }
        width = boardWidth;
        placed = true;
        contents.clear();
        places.clear();
        nodes.clear();
        componentOf.clear();
        parent.clear();
        forced.clear();
        adding = -1;
        if (cellHead.size() != static_cast<std::size_t>(cellCount)) {
            cellHead.assign(static_cast<std::size_t>(cellCount), -1);
        } else {
            for (int cell : headed)
                cellHead[static_cast<std::size_t>(cell)] = -1;
        }
        headed.clear();
        contents.reserve(expected);
        places.reserve(expected);
        nodes.reserve(9 * expected);
        std::size_t slotCount = 1024;
        while (slotCount < 2 * expected + 2)
            slotCount *= 2;
        slots.assign(slotCount, -1);
        if (keepKnown)
            return;
        lastProved = false;
        if (known.size() < 1024)
            known.resize(1024);
        std::fill(known.begin(), known.end(), Known{0, 0, 0});
        knownPool.clear();
        knownCount = 0;
    }

    bool isKnown(std::uint64_t hash, const std::vector<std::uint64_t>& key) const
    {
        std::size_t mask = known.size() - 1;
        for (std::size_t at = static_cast<std::size_t>(hash) & mask; known[at].size != 0; at = (at + 1) & mask)
            if (known[at].hash == hash && known[at].size == key.size() &&
                std::equal(key.begin(), key.end(), knownPool.begin() + known[at].start))
                return true;
        return false;
    }

    void remember(std::uint64_t hash, const std::vector<std::uint64_t>& key)
    {
        if (key.empty() || knownPool.size() + key.size() > kKnownPoolLimit)
            return;
        if (2 * (knownCount + 1) > known.size()) {
            std::vector<Known> old;
            old.swap(known);
            known.assign(old.size() * 2, Known{0, 0, 0});
            for (const Known& entry : old)
                if (entry.size != 0)
                    place(entry);
        }
        place({hash, static_cast<std::uint32_t>(knownPool.size()), static_cast<std::uint32_t>(key.size())});
        knownPool.insert(knownPool.end(), key.begin(), key.end());
        ++knownCount;
    }

    void place(const Known& entry)
    {
        std::size_t mask = known.size() - 1;
        std::size_t at = static_cast<std::size_t>(entry.hash) & mask;
        while (known[at].size != 0)
            at = (at + 1) & mask;
        known[at] = entry;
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

    // Whether the content is in `table`, which holds the ids of `in`.
    static bool holds(const std::vector<Content>& in, const std::vector<int>& table, const Content& c)
    {
        std::size_t mask = table.size() - 1;
        for (std::size_t at = static_cast<std::size_t>(hashOf(c)) & mask; table[at] >= 0; at = (at + 1) & mask)
            if (sameContent(in[static_cast<std::size_t>(table[at])], c))
                return true;
        return false;
    }

    // Adds the content unless it is there already; its id.
    int add(const Content& c)
    {
        if (2 * (contents.size() + 1) > slots.size())
            rehash();
        std::size_t mask = slots.size() - 1;
        std::size_t at = static_cast<std::size_t>(hashOf(c)) & mask;
        for (; slots[at] >= 0; at = (at + 1) & mask)
            if (sameContent(contents[static_cast<std::size_t>(slots[at])], c))
                return slots[at];
        int id = static_cast<int>(contents.size());
        slots[at] = id;
        contents.push_back(c);
        componentOf.push_back(adding < 0 ? id : adding);
        Place place{c.cells[0] / width, c.cells[0] % width, 0};
        for (int i = 1; i < c.count; ++i)
            place.column = std::min(place.column, c.cells[i] % width);
        for (int i = 0; i < c.count; ++i) {
            int row = c.cells[i] / width - place.row;
            int column = c.cells[i] % width - place.column;
            if (row > 2 || column > 2)
                placed = false;
            else
                place.block |= 1u << (row * 3 + column);
        }
        places.push_back(place);
        for (int i = 0; i < c.count; ++i) {
            std::size_t cell = static_cast<std::size_t>(c.cells[i]);
            if (cellHead[cell] < 0)
                headed.push_back(c.cells[i]);
            nodes.push_back({id, cellHead[cell]});
            cellHead[cell] = static_cast<int>(nodes.size()) - 1;
        }
        return id;
    }

    int root(int id)
    {
        int x = componentOf[static_cast<std::size_t>(id)];
        while (parent[static_cast<std::size_t>(x)] != x)
            x = parent[static_cast<std::size_t>(x)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(x)])];
        return x;
    }

    // The components of the clue contents (all contents so far).
    void linkComponents()
    {
        parent.resize(contents.size());
        for (std::size_t id = 0; id < contents.size(); ++id)
            parent[id] = static_cast<int>(id);
        forced.assign(contents.size(), 0);
        for (int cell : headed) {
            int first = -1;
            for (int node = cellHead[static_cast<std::size_t>(cell)]; node >= 0;
                 node = nodes[static_cast<std::size_t>(node)].next) {
                int id = nodes[static_cast<std::size_t>(node)].content;
                if (first < 0) {
                    first = root(id);
                    continue;
                }
                int other = root(id);
                if (other != first)
                    parent[static_cast<std::size_t>(other)] = first;
            }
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

void SolverWorkspace::NoMoveClosureDeleter::operator()(NoMoveClosure* closure) const { delete closure; }

NoMoveClosure& SolverWorkspace::noMoveClosure()
{
    if (!noMoveClosure_)
        noMoveClosure_.reset(new NoMoveClosure());
    return *noMoveClosure_;
}

namespace {

using Closure = NoMoveClosure;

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
    if (!split_rules::splitKeeps(n, u, e.count, e.value, f.count, f.value))
        return true;
    common.value = u;
    eOnly.value = e.value - u;
    fOnly.value = f.value - u;
    for (const Content* part : {&common, &eOnly, &fOnly}) {
        if (part->count < 1)
            continue;
        // A step, or a contradiction the search may or may not meet: no
        // proof either way.
        if (decides(*part) || part->value < 0 || part->value > part->count)
            return false;
        closure.add(*part);
    }
    return true;
}

// The number of cells the contents x and y share, from their places (each
// lies in a 3 by 3 block).
int sharedCount(const Closure& closure, std::size_t x, std::size_t y)
{
    const Place& px = closure.places[x];
    const Place& py = closure.places[y];
    int row = py.row - px.row + 2;
    int column = py.column - px.column + 2;
    if (row < 0 || row > 4 || column < 0 || column > 4)
        return 0;
    return bitCount((closure.spread[px.block] << (2 * 7 + 2)) & (closure.spread[py.block] << (row * 7 + column)));
}

// Rule 3 around the content A of the closure: for every B and G meeting A
// (A itself included, standing for copies of it and for the equations that
// do not meet it), whether the cells of G outside the common part of A and
// B, or outside the rest of A, are forced. True when some are (or when a
// content meeting A lies outside the window, which no board gives).
bool rule3Forces(Closure& closure, int a)
{
    std::vector<int>& group = closure.group;
    std::vector<Closure::Member>& live = closure.live;
    std::vector<Closure::Pair>& pairs = closure.pairs;
    std::vector<std::uint64_t>& masks = closure.groupMasks;
    {
        const Content& ca = closure.contents[static_cast<std::size_t>(a)];
        // A window of 7 by 7 cells holds A and every content that meets it:
        // both lie in a 3 by 3 block and share a cell.
        const Place& placeA = closure.places[static_cast<std::size_t>(a)];
        int topRow = placeA.row - 2;
        int leftColumn = placeA.column - 2;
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
        masks.resize(group.size());
        std::uint64_t ma = 0;
        std::vector<std::uint64_t>& key = closure.neighbourhood;
        key.clear();
        std::uint64_t hash = 1469598103934665603ull;
        for (std::size_t m = 0; m < group.size(); ++m) {
            const Place& place = closure.places[static_cast<std::size_t>(group[m])];
            int row = place.row - topRow;
            int column = place.column - leftColumn;
            if (row < 0 || row > 4 || column < 0 || column > 4)
                return true;
            masks[m] = closure.spread[place.block] << (row * 7 + column);
            if (group[m] == a)
                ma = masks[m];
            std::uint64_t entry = masks[m] |
                                  static_cast<std::uint64_t>(closure.contents[static_cast<std::size_t>(group[m])].value)
                                      << 50 |
                                  static_cast<std::uint64_t>(group[m] == a) << 60;
            key.push_back(entry);
            hash = (hash ^ entry) * 1099511628211ull;
            hash ^= hash >> 31;
        }
        if (closure.isKnown(hash, key))
            return false;
        // Every content of the closure has a value from 1 to its count less
        // one, so each of the four ways a test can force cells (see
        // rule3Value) asks for a number of G's cells inside A that the pair
        // must allow: with those of the shared part at most s - lower,
        // upper, s - upper and lower, counted below. Pairs and members
        // that cannot meet any of them are not tested.
        int zerosA = ca.count - ca.value;
        int minSlack = 1 << 20;
        int minUpper = 1 << 20;
        int maxOpen = -(1 << 20);
        int maxLower = -(1 << 20);
        pairs.clear();
        for (std::size_t bi = 0; bi < group.size(); ++bi) {
            const Content& cb = closure.contents[static_cast<std::size_t>(group[bi])];
            std::uint64_t shared = ma & masks[bi];
            int s = bitCount(shared);
            Bounds bounds = sharedBounds(s, ca.count, ca.value, cb.count, cb.value);
            if (bounds.lower > bounds.upper)
                continue;
            pairs.push_back({shared, s, bounds.lower, bounds.upper});
            minSlack = std::min(minSlack, s - bounds.lower);
            minUpper = std::min(minUpper, bounds.upper);
            maxOpen = std::max(maxOpen, s - bounds.upper);
            maxLower = std::max(maxLower, bounds.lower);
        }
        live.clear();
        for (std::size_t gi = 0; gi < group.size(); ++gi) {
            const Content& cg = closure.contents[static_cast<std::size_t>(group[gi])];
            Closure::Member member{masks[gi], bitCount(masks[gi] & ma), cg.count, cg.value, cg.count - cg.value};
            if (member.inA - member.value >= minSlack || member.inA - member.zeros >= minUpper ||
                member.inA - member.value - zerosA + maxOpen >= 0 || member.inA - member.zeros - ca.value + maxLower >= 0)
                live.push_back(member);
        }
        for (const Closure::Pair& pair : pairs) {
            int o = ca.count - pair.s;
            int minNonShared = ca.value - pair.upper;
            int maxNonShared = ca.value - pair.lower;
            for (const Closure::Member& g : live) {
                if (g.inA - g.value < pair.s - pair.lower && g.inA - g.zeros < pair.upper &&
                    g.inA - g.value - zerosA + pair.s - pair.upper < 0 && g.inA - g.zeros - ca.value + pair.lower < 0)
                    continue;
                int i = bitCount(g.mask & pair.shared);
                int j = g.inA - i;
                if (g.count - i >= 1 && rule3Value(i, g.count - i, pair.s, pair.lower, pair.upper, g.value) >= 0)
                    return true;
                if (g.count - j >= 1 && rule3Value(j, g.count - j, o, minNonShared, maxNonShared, g.value) >= 0)
                    return true;
            }
        }
        closure.remember(hash, key);
    }
    return false;
}

} // namespace

bool NoMoveProof::provesNoMove(const SolverCells& cells, SolverWorkspace& workspace)
{
    std::vector<int> clues;
    for (int cell = 0; cell < cells.count(); ++cell)
        if (cells.hint(cell) >= 0)
            clues.push_back(cell);
    return provesNoMove(cells, clues, workspace);
}

namespace {

enum class Closing { Holds, Forced, GaveUp };

// The closure of the clue contents of `openClues` and rule 3 on it. With
// `stopAtFirst` it ends at the first content that decides its cells or
// contradicts (Forced); without, it marks that content's component as
// forced, leaves the rest of that component and goes on with the others.
// GaveUp where no proof can be had: a clue that decides or contradicts
// already, no contents, the bound on the closure, a content that does not
// lie in one block. `clueContents`, when given, gets the content of each
// of `openClues` (-1 for a clue without undecided cells).
Closing closeClues(const SolverCells& cells, const std::vector<int>& openClues, Closure& c, bool stopAtFirst,
                   std::vector<int>* clueContents)
{
    int width = cells.width;
    int height = cells.height;
    c.reset(cells.count(), width, openClues.size());

    // The clue equations, as the search collects them.
    for (int clueCell : openClues) {
        int clue = cells.hint(clueCell);
        if (clueContents)
            clueContents->push_back(-1);
        if (clue < 0)
            continue;
        int row = clueCell / width;
        int column = clueCell % width;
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
            return Closing::GaveUp;
        int id = c.add(content);
        if (clueContents)
            clueContents->back() = id;
    }
    if (c.contents.empty())
        return Closing::GaveUp;
    c.linkComponents();
    bool anyForced = false;

    // The split rule's closure: each content met with every content before
    // it that shares a cell, so that every pair is tried once (both lie in
    // one component).
    std::size_t limit = 4 * c.contents.size() + 4096;
    for (std::size_t x = 0; x < c.contents.size(); ++x) {
        if (c.contents.size() > limit)
            return Closing::GaveUp;
        int component = c.root(static_cast<int>(x));
        if (c.forced[static_cast<std::size_t>(component)])
            continue;
        c.adding = component;
        Content e = c.contents[x];
        unsigned stamp = c.nextSeen();
        bool forced = false;
        for (int v = 0; v < e.count && !forced; ++v)
            for (int node = c.cellHead[static_cast<std::size_t>(e.cells[v])]; node >= 0 && !forced;
                 node = c.nodes[static_cast<std::size_t>(node)].next) {
                int y = c.nodes[static_cast<std::size_t>(node)].content;
                if (static_cast<std::size_t>(y) >= x || c.seen[static_cast<std::size_t>(y)] == stamp)
                    continue;
                c.seen[static_cast<std::size_t>(y)] = stamp;
                // Most pairs split nothing: their bounds, from the number of
                // cells they share, do not meet.
                if (c.placed) {
                    const Content& f = c.contents[static_cast<std::size_t>(y)];
                    int n = sharedCount(c, x, static_cast<std::size_t>(y));
                    Bounds b = sharedBounds(n, e.count, e.value, f.count, f.value);
                    if (n == 0 || b.lower != b.upper)
                        continue;
                }
                Content f = c.contents[static_cast<std::size_t>(y)];
                forced = !splitWithoutStep(c, e, f);
            }
        if (forced) {
            if (stopAtFirst)
                return Closing::Forced;
            c.forced[static_cast<std::size_t>(component)] = 1;
            anyForced = true;
        }
    }
    if (!c.placed)
        return Closing::GaveUp;
    for (int a = 0; a < static_cast<int>(c.contents.size()); ++a) {
        int component = c.root(a);
        if (c.forced[static_cast<std::size_t>(component)] || !rule3Forces(c, a))
            continue;
        if (stopAtFirst)
            return Closing::Forced;
        c.forced[static_cast<std::size_t>(component)] = 1;
        anyForced = true;
    }
    return anyForced ? Closing::Forced : Closing::Holds;
}

} // namespace

bool NoMoveProof::provesNoMove(const SolverCells& cells, const std::vector<int>& openClues, SolverWorkspace& workspace)
{
    if (cells.width <= 0 || cells.height <= 0)
        return false;
    return closeClues(cells, openClues, workspace.noMoveClosure(), true, nullptr) == Closing::Holds;
}

void NoMoveProof::forcedClues(const SolverCells& cells, const std::vector<int>& openClues, SolverWorkspace& workspace,
                              std::vector<int>& forced)
{
    forced.clear();
    if (cells.width <= 0 || cells.height <= 0) {
        forced = openClues;
        return;
    }
    Closure& c = workspace.noMoveClosure();
    std::vector<int> contents;
    switch (closeClues(cells, openClues, c, false, &contents)) {
    case Closing::Holds:
        return;
    case Closing::GaveUp:
        forced = openClues;
        return;
    case Closing::Forced:
        for (std::size_t i = 0; i < openClues.size(); ++i)
            if (contents[i] >= 0 && c.forced[static_cast<std::size_t>(c.root(contents[i]))])
                forced.push_back(openClues[i]);
        return;
    }
}

bool NoMoveProof::ruleThreeForcesNothing(const SolverCells& cells, const engine::RefPtr<DapploEquation>* equations,
                                         std::size_t count, SolverWorkspace& workspace, bool followsLast)
{
    if (cells.width <= 0 || cells.height <= 0 || count == 0)
        return false;
    Closure& c = workspace.noMoveClosure();
    followsLast = followsLast && c.lastProved && c.cellMark.size() == static_cast<std::size_t>(cells.count());
    if (followsLast) {
        c.previous.swap(c.contents);
        c.previousSlots.swap(c.slots);
    }
    c.reset(cells.count(), cells.width, count, followsLast);
    c.lastProved = false;
    for (std::size_t k = 0; k < count; ++k) {
        const DapploEquation* equation = equations[k].get();
        Content content{};
        content.count = equation->variableCount;
        content.value = equation->value;
        if (content.count < 1 || content.count > DapploEquation::kMaxVariables)
            return false;
        for (int v = 0; v < content.count; ++v) {
            int cell = equation->variables[v];
            if (cell < 0 || cell >= cells.count())
                return false;
            content.cells[v] = cell;
        }
        // Contents keep their cells in cell order; a repeated cell is no
        // equation of a board.
        std::sort(content.cells, content.cells + content.count);
        if (std::adjacent_find(content.cells, content.cells + content.count) != content.cells + content.count)
            return false;
        // rule3Forces counts on values from 1 to the count less one.
        if (decides(content) || content.value < 0 || content.value > content.count)
            return false;
        c.add(content);
    }
    bool proved = c.placed;
    // What rule3Forces reads around A is the contents meeting it, and it
    // forces where some of them do: with fewer, never where it did not.
    // Following the last array, a content with no cell of a content new
    // since meets only contents it met there, where it forced nothing.
    if (c.cellMark.size() != static_cast<std::size_t>(cells.count())) {
        c.cellMark.assign(static_cast<std::size_t>(cells.count()), 0);
        c.cellMarkStamp = 0;
    }
    if (++c.cellMarkStamp == 0) {
        std::fill(c.cellMark.begin(), c.cellMark.end(), 0u);
        c.cellMarkStamp = 1;
    }
    unsigned stamp = c.cellMarkStamp;
    auto mark = [&](const Content& content) {
        for (int i = 0; i < content.count; ++i)
            c.cellMark[static_cast<std::size_t>(content.cells[i])] = stamp;
    };
    if (followsLast) {
        for (const Content& content : c.contents)
            if (!Closure::holds(c.previous, c.previousSlots, content))
                mark(content);
    }
    for (std::size_t a = 0; a < c.contents.size() && proved; ++a) {
        const Content& content = c.contents[a];
        if (followsLast && std::none_of(content.cells, content.cells + content.count, [&](int cell) {
                return c.cellMark[static_cast<std::size_t>(cell)] == stamp;
            }))
            continue;
        proved = !rule3Forces(c, static_cast<int>(a));
    }
    // Only an array proved is one a later call may follow.
    c.lastProved = proved;
    return proved;
}

// The whole search's simple-mode phase holds the part's equations and the
// others' (the components the proof leaves alone), which never meet, and
// the others never give a step or a contradiction. So the part's equations
// go in it as in the part's own search, pass for pass, as long as that one
// goes on; where the part's search ended (a pass that found nothing new),
// the whole phase ends on the same pass unless the others found something
// new in theirs, and where the part's last pass accepted nothing its
// equations stand still in every later pass anyway.
//  - Either way the part's arrays in every pass of the whole phase are
//    among those its search started its passes on. Where its proof covers
//    them, the whole full-mode phase finds nothing with the part's
//    equations (it repeats the simple phase for them, see
//    DapploEqSolver::searchSteps), nor with the others'.
//  - Where the whole phase ends with the part's, its full-mode phase begins
//    after as many passes, and runs the part's equations as the part's own
//    full-mode search does (and the others' without a step), pass for pass
//    while that one goes on: where that ends on steps, the whole search ends
//    on the same, in the same order, unless the pass limit comes first.
NoMoveProof::PartEnd NoMoveProof::wholeSearchAfterPart(const DapploEqSolver& part, const std::vector<int>& openClues,
                                                       const std::vector<int>& forced, SolverWorkspace& workspace)
{
    if (!part.simplePhaseEnded())
        return PartEnd::Unknown;
    if (part.fullPhaseProvedEmpty() && part.lastPassChangedNothing())
        return PartEnd::NoMove;
    std::vector<int> others;
    std::set_difference(openClues.begin(), openClues.end(), forced.begin(), forced.end(), std::back_inserter(others));
    DapploEqSolver* rest = DapploEqSolver::createDapploEqSolver();
    rest->setWorkspace(&workspace);
    rest->setCells(part.getCells());
    rest->addClueEquationsOf(others);
    if (rest->passFindsSomethingNew(part.getPassesRun()))
        return PartEnd::Unknown;
    return part.fullPhaseProvedEmpty() ? PartEnd::NoMove : PartEnd::FullSearchOfPart;
}
