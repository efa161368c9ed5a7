#include "family/solver/DapploEqSolver.h"

#include "engine/base/Integer.h"
#include "family/solver/NoMoveProof.h"
#include "family/solver/SolveStep.h"
#include "family/solver/SolveStepData.h"
#include "family/solver/SolverWorkspace.h"
#include "family/solver/SplitRules.h"

#include <algorithm>
#include <array>

// Tables of one pass, kept in the solver's workspace (see SolverWorkspace):
// every use is confined to one call of splitEquations (or to a test's
// beginPassForTesting and the calls after it), and nothing in them carries
// over from one pass to the next but their capacity, the contents whose
// rule-3 tests are known to give no cells (facts of the contents alone, see
// ruleThreeMayGiveCells) and the arrays of the last simple-mode search's
// passes (see splitEquations).
namespace {

// 64-bit keys with an int each, duplicates allowed, in open addressing:
// emptied at once by a new stamp, and allocating only when it grows, so an
// insert in a pass's inner loop costs no allocation once the table has the
// size the searches need.
struct FlatIndex {
    std::vector<std::uint64_t> keys;
    std::vector<int> values;
    std::vector<unsigned> stamps;
    unsigned stamp = 1;
    std::size_t used = 0;

    void clear()
    {
        used = 0;
        if (++stamp == 0) {
            std::fill(stamps.begin(), stamps.end(), 0u);
            stamp = 1;
        }
    }
    std::size_t start(std::uint64_t key) const
    {
        std::uint64_t h = key * 0x9e3779b97f4a7c15ull;
        return static_cast<std::size_t>(h ^ (h >> 29)) & (keys.size() - 1);
    }
    void insert(std::uint64_t key, int value)
    {
        if (2 * (used + 1) > keys.size()) {
            std::vector<std::pair<std::uint64_t, int>> live;
            for (std::size_t i = 0; i < keys.size(); ++i)
                if (stamps[i] == stamp)
                    live.emplace_back(keys[i], values[i]);
            std::size_t size = std::max<std::size_t>(256, 2 * keys.size());
            keys.assign(size, 0);
            values.assign(size, 0);
            stamps.assign(size, 0);
            used = 0;
            for (const auto& [liveKey, liveValue] : live)
                insert(liveKey, liveValue);
        }
        std::size_t index = start(key);
        while (stamps[index] == stamp)
            index = (index + 1) & (keys.size() - 1);
        stamps[index] = stamp;
        keys[index] = key;
        values[index] = value;
        ++used;
    }
    // Calls found(value) for the entries of `key` until it returns true.
    template <class Found>
    bool any(std::uint64_t key, Found&& found) const
    {
        if (keys.empty())
            return false;
        for (std::size_t index = start(key); stamps[index] == stamp; index = (index + 1) & (keys.size() - 1))
            if (keys[index] == key && found(values[index]))
                return true;
        return false;
    }
};

} // namespace

struct PassTables {
    // The pass's split pairs (first, second) by pass slot, and its reduced
    // equations (their index in the reductions) by a hash of value,
    // variable set and first ancestor's chain; both only grow within a
    // pass (the index is emptied when the reductions are applied).
    FlatIndex pairs;
    FlatIndex reducedIndex;
    // Reference lists in flat form: the active equations having cell k as a
    // variable are refList[refStart[k] .. refStart[k + 1]), in array order
    // (see beginPass for the cells this holds for). Per cell, whether the
    // pass has it (refMark == refStamp) and its count.
    std::vector<int> refStart;
    std::vector<DapploEquation*> refList;
    std::vector<unsigned> refMark;
    std::vector<int> refCount;
    unsigned refStamp = 0;
    // The cells the pass has, as first met (see beginPass).
    std::vector<int> refCells;
    // The inactive equations of the array at the start of the pass.
    std::vector<DapploEquation*> inactive;
    // Per pass slot: the neighbour walk's "taken" stamp and the removal mark.
    std::vector<unsigned> taken;
    unsigned takenStamp = 0;
    std::vector<unsigned char> removed;
    // Per pass slot: whether the equation is in a split pair of this pass.
    std::vector<unsigned> inPair;
    unsigned inPairStamp = 0;
    // Rule 3 around one equation: the group (in group order), and its
    // members by content class: members of group class c are
    // classMembers[classes[c].start ..), in group order.
    std::vector<DapploEquation*> group;
    struct MemberClass {
        int content; // the pass's content class of the members
        int start;
        int size;
    };
    std::vector<MemberClass> classes;
    std::vector<int> memberClass;
    std::vector<int> classMembers;
    // The group of each content class of the pass once made (begin -1
    // before): its members, their classes and the classes' member lists
    // from `begin` in the kept vectors, its classes from classesBegin.
    struct KeptGroup {
        int begin;
        int size;
        int classesBegin;
        int classCount;
    };
    std::vector<KeptGroup> keptGroups;
    std::vector<DapploEquation*> keptMembers;
    std::vector<int> keptMemberClass;
    std::vector<int> keptClassMembers;
    std::vector<MemberClass> keptClasses;
    // What rule 3 reads of a content class A as the first equation of its
    // pairs, made on first use in the pass: the classes touching it (with
    // the positions of A's variables they have), the parts its pairs make (shared positions and
    // bounds; the part of a class not touching A is the one with nothing
    // shared), and per part, made when a walk first reaches it, the tests
    // of the touching classes that give a value. All of it depends on contents only; a group picks the classes
    // it holds. A test whose class has every member's candidates marked
    // can give nothing for the rest of the pass (marks are only added): it
    // moves behind the part's live tests, and a part without live tests,
    // or a class without live parts, is passed over.
    struct RuleThreeClass {
        bool plain; // 1 to 9 distinct cells of the board
        int touchBegin;
        int touchEnd;
        int partBegin;
        int partEnd;
        int liveParts;
    };
    struct RuleThreeTouch {
        int content;
        unsigned positions;
        int part; // -1 when the bounds of the pair contradict
    };
    struct RuleThreePart {
        unsigned shared;
        int lower;
        int upper;
        int hitsBegin; // -1 until a walk first reaches the part
        int hitsLive;  // end of the live tests
    };
    struct RuleThreeHit {
        int content;
        int sharedValue;
        int nonSharedValue;
        unsigned kMask; // the candidates' cells as subsets of the member's variables
        unsigned lMask;
        bool known; // every member of the class has both candidates marked
        // The class's first members (in its order) with every candidate
        // marked: the first that is not, or one before it. Marks are only
        // added in a pass, so a member once closed stays so.
        int closedBefore;
    };
    // A live test's place in the members to try: group positions
    // classMembers[position .. end) of its class.
    struct HitCursor {
        int hit;
        int position;
        int end;
    };
    std::vector<HitCursor> hitCursors;
    std::vector<RuleThreeClass> ruleThreeClasses;
    unsigned ruleThreeStamp = 0;
    std::vector<RuleThreeTouch> ruleThreeTouches;
    std::vector<RuleThreePart> ruleThreeParts;
    std::vector<int> nextPart;
    std::vector<int> partByShared = std::vector<int>(1u << DapploEquation::kMaxVariables);
    std::vector<unsigned> partBySharedStamp = std::vector<unsigned>(1u << DapploEquation::kMaxVariables);
    unsigned partBySharedStampValue = 0;
    std::vector<RuleThreeHit> ruleThreeHits;
    // Per walk: for a content class of a already met, its WalkBlock (by
    // walkBlock): the per-part first members in walkFirsts from `firsts`
    // (three members each, -1 for none) and the parts present; and the part
    // of each content class as b (by stamp).
    std::vector<int> walkBlock;
    std::vector<unsigned> walkBlockStamp;
    unsigned walkBlockStampValue = 0;
    std::vector<int> walkFirsts;
    // The parts some class of the group gives, walkPresent[presentBegin ..
    // presentEnd) of the class's WalkBlock.
    std::vector<int> walkPresent;
    std::vector<int> partOfContent;
    std::vector<unsigned> partOfContentStamp;
    unsigned partOfContentStampValue = 0;
    struct WalkBlock {
        int firsts;
        int presentBegin;
        int presentEnd;
    };
    std::vector<WalkBlock> walkBlocks;
    struct WalkEvent {
        int member;
        int part;
        bool onlyFirst;
    };
    std::vector<WalkEvent> walkEvents;
    // The last simple-mode search's passes that went on, for the full-mode
    // passes that repeat them (see splitEquations): the array its first
    // recorded pass began on, then the array after each such pass, each
    // from its start in `arrays`; and the cells it read. Kept from one
    // search to the next (the full-mode search of a hint request is a
    // solver of its own), until the next simple-mode search replaces it.
    struct SimplePassArrays {
        static constexpr std::size_t kMaxRecorded = std::size_t{1} << 18;
        SolverCells cells;
        std::vector<engine::RefPtr<DapploEquation>> arrays;
        std::vector<std::size_t> starts;
        // How many of the first arrays the proof of the search's restart
        // (fullPhaseFindsNothing) showed rule 3 to force nothing in.
        std::size_t barren = 0;
    };
    SimplePassArrays simplePasses;
    // The array a full-mode pass run without rule 3 began with, while it
    // runs (see splitEquations).
    std::vector<engine::RefPtr<DapploEquation>> passStart;
    // Signatures of the inactive equations, built when the novelty check of
    // a pass needs them.
    std::vector<std::pair<std::uint64_t, DapploEquation*>> inactiveSignatures;
    // Contents (value and variable sequence) no three of which give a
    // rule-3 test with cells (see ruleThreeMayGiveCells): the content
    // classes of the last pass whose check found none, by open addressing
    // into barrenContents where stamped. Per class of the pass, whether it
    // is one of them, and per part of a class, whether a class among them
    // gives it.
    struct BarrenContent {
        int value;
        int count;
        int cells[DapploEquation::kMaxVariables];
    };
    std::vector<BarrenContent> barrenContents;
    std::vector<int> barrenTable;
    std::vector<unsigned> barrenTableStamp;
    unsigned barrenTableStampValue = 0;
    std::vector<unsigned char> classIsBarren;
    std::vector<unsigned char> partIsBarren;
    // Candidates met in this pass, as bits: an equation of the array (by
    // pass slot) gets, when it is first the first ancestor of a candidate, a
    // block with one bit per value (0 to 9) and subset of its variables. A
    // candidate's cells are always some of its first ancestor's variables,
    // so this is the whole key, and a test is one bit instead of a hash.
    static constexpr int kCandidateBits = 10 << DapploEquation::kMaxVariables;
    static constexpr int kCandidateWords = kCandidateBits / 64;
    // Rule 3 per variable sequence: equations with the same variables in
    // the same order (copies, mostly) have the same group, so the search
    // around the second one walks the same pairs and members as around the
    // first. Within a pass a candidate once refused stays refused (the
    // reductions only grow), so the second search may start where the first
    // one stopped: at the first equation of the pair that gave the first
    // one's deduction, or nowhere when the first one found none.
    struct GroupMemo {
        unsigned stamp;
        int count;
        int cells[DapploEquation::kMaxVariables];
        int resume;
    };
    static constexpr int kExhausted = -1;
    std::vector<GroupMemo> groupMemo;
    int groupMemoUsed = 0;
    unsigned groupMemoStamp = 0;
    std::vector<unsigned> candidateStamp;
    std::vector<int> candidateBlock;
    std::vector<std::uint64_t> candidateBits;
    int candidateBlocksUsed = 0;
    unsigned candidateStampValue = 0;
    // The active equations by content (value and variable sequence). The
    // split walk around e tests a neighbour by its content only, so a class
    // answers for all of its members: the tests are made once per pair of
    // classes, and of a class's members only the first that can still pair
    // with e matters (see addReductions). Members are in array order.
    struct ContentClass {
        const DapploEquation* sample;
        int memberStart;
        int memberCount;
        int testsStart; // into splitTests; -1 until the first walk around the class
        int testsCount;
    };
    std::vector<ContentClass> contentClasses;
    std::vector<int> classOfSlot;
    std::vector<DapploEquation*> contentMembers;
    std::vector<int> contentTable; // open addressing: the class, where stamped
    std::vector<unsigned> contentTableStamp;
    unsigned contentTableStampValue = 0;
    // Per cell, the classes having it as a variable: a list through
    // classRefNext from cellClassHead, valid when the cell's stamp is the
    // pass's.
    std::vector<int> cellClassHead;
    std::vector<unsigned> cellClassStamp;
    unsigned cellClassStampValue = 0;
    std::vector<int> classRefClass;
    std::vector<int> classRefNext;
    std::vector<unsigned> classSeen;
    unsigned classSeenStamp = 0;
    // The classes met around one equation, with the first of its
    // variables each has and the positions of all it has (as bits); a
    // class's entry by classTouch while it is seen.
    struct TouchedClass {
        int contentClass;
        int firstVariable;
        unsigned positions;
    };
    std::vector<TouchedClass> touchedClasses;
    std::vector<int> classTouch;
    // The neighbour classes of a class whose split candidate passes the
    // content tests: the position in the walk (the first of e's variables
    // the neighbour has), the neighbour class and the candidate.
    struct SplitTest {
        int variable;
        int neighbourClass;
        int value;
        int count;
        int cells[DapploEquation::kMaxVariables];
    };
    std::vector<SplitTest> splitTests;
    struct SplitEvent {
        long long position;
        int test;
        DapploEquation* neighbour;
    };
    std::vector<SplitEvent> splitEvents;
    // The group class of a content class, valid when stamped for the group.
    std::vector<int> groupClassOfContent;
    std::vector<unsigned> groupClassStamp;
    unsigned groupClassStampValue = 0;
    // How many members of a content class have a candidate (value, subset
    // of their variables, as in the candidate bits) marked in this pass: a
    // class whose members all have it marked gives no candidate to test.
    std::vector<std::uint64_t> knownKeys;
    std::vector<int> knownCounts;
    std::vector<unsigned> knownStamp;
    unsigned knownStampValue = 0;
    int knownUsed = 0;
    // The nodes of a first-ancestor chain not yet hashed (see chainHash).
    std::vector<const DapploEquation*> chainNodes;
};

void SolverWorkspace::PassTablesDeleter::operator()(PassTables* tables) const { delete tables; }

PassTables& SolverWorkspace::passTables()
{
    if (!passTables_)
        passTables_.reset(new PassTables());
    return *passTables_;
}

namespace {

// Stamps that no two chain-hash periods (of any solver on the thread)
// share.
std::uint64_t nextChainStamp()
{
    thread_local std::uint64_t stamp = 0;
    return ++stamp;
}

unsigned nextStamp(unsigned& stamp, std::vector<unsigned>& marks)
{
    if (++stamp == 0) {
        std::fill(marks.begin(), marks.end(), 0u);
        stamp = 1;
    }
    return stamp;
}

// An open-addressing table of ints for `entries` entries (a power of two,
// at most half full), emptied by a new stamp; grown only when too small.
unsigned beginStampedTable(std::size_t entries, std::vector<int>& table, std::vector<unsigned>& stamps,
                           unsigned& stampValue)
{
    std::size_t size = 64;
    while (size < 2 * entries + 2)
        size *= 2;
    if (table.size() < size) {
        table.assign(size, 0);
        stamps.assign(size, 0);
        stampValue = 0;
    }
    return nextStamp(stampValue, stamps);
}

using split_rules::Bounds;

// The number of positions in a set of positions of an equation's variables
// (fewer than ten, so below 1 << 9), from a table: the walks count them for
// every pair of classes they meet.
constexpr std::array<unsigned char, 1u << DapploEquation::kMaxVariables> kPositionCounts = [] {
    std::array<unsigned char, 1u << DapploEquation::kMaxVariables> counts{};
    for (unsigned set = 1; set < counts.size(); ++set)
        counts[set] = static_cast<unsigned char>(counts[set >> 1] + (set & 1u));
    return counts;
}();

int positionCount(unsigned positions) { return kPositionCounts[positions & (kPositionCounts.size() - 1)]; }
using split_rules::rule3Value;
using split_rules::sharedBounds;

bool sameVariableSet(const DapploEquation& a, const int* cells, int count)
{
    if (a.variableCount != count)
        return false;
    for (int i = 0; i < count; ++i)
        if (!a.get(cells[i]))
            return false;
    return true;
}

std::uint64_t signatureOf(const DapploEquation& e)
{
    int cells[DapploEquation::kMaxVariables];
    int n = std::clamp(e.variableCount, 0, DapploEquation::kMaxVariables);
    std::copy(e.variables, e.variables + n, cells);
    std::sort(cells, cells + n);
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(e.value)));
    mix(e.isActive ? 1 : 0);
    mix(static_cast<std::uint64_t>(n));
    for (int i = 0; i < n; ++i)
        mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(cells[i])));
    return h;
}

bool sameSignature(const DapploEquation& a, const DapploEquation& b)
{
    return a.value == b.value && a.isActive == b.isActive && sameVariableSet(b, a.variables, a.variableCount);
}

std::uint64_t pairKey(const DapploEquation* a, const DapploEquation* b)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a->passSlot)) << 32) |
           static_cast<std::uint32_t>(b->passSlot);
}

} // namespace

DapploEqSolver* DapploEqSolver::createDapploEqSolver() { return engine::autoreleased(new DapploEqSolver()); }

DapploEqSolver::~DapploEqSolver() = default;

void DapploEqSolver::setWorkspace(SolverWorkspace* workspace)
{
    workspace_ = workspace;
    passTables_ = nullptr;
}

PassTables& DapploEqSolver::findTables() const
{
    if (!workspace_) {
        ownWorkspace_ = std::make_unique<SolverWorkspace>();
        workspace_ = ownWorkspace_.get();
    }
    // A workspace keeps its tables for as long as it lives.
    passTables_ = &workspace_->passTables();
    return *passTables_;
}

bool DapploEqSolver::isInFrame(int column, int row) const { return cells_.isInFrame(column, row); }

void DapploEqSolver::buildEquationForNonHiddenPoint(DapploEquation* equation, int clueCell) const
{
    buildClueEquation(cells_, equation, clueCell);
}

void DapploEqSolver::buildClueEquation(const SolverCells& cells, DapploEquation* equation, int clueCell)
{
    if (!equation || cells.width <= 0)
        return;
    int hint = cells.hint(clueCell);
    int row = clueCell / cells.width;
    int column = clueCell % cells.width;
    equation->value = hint;
    equation->clueIndex = clueCell;
    equation->originClueIndex = clueCell;
    equation->clueNumber = hint;
    for (int r = row - 1; r <= row + 1; ++r) {
        for (int c = column - 1; c <= column + 1; ++c) {
            if (!cells.isInFrame(c, r))
                continue;
            int cell = r * cells.width + c;
            equation->addOriginalCell(cell);
            int current = cells.currentValue(cell);
            if (current < 0)
                equation->addVariable(cell);
            else if (current == 1)
                --equation->value;
        }
    }
}

void DapploEqSolver::collectEquations()
{
    readBoardCells();
    collectClueEquations();
}

void DapploEqSolver::readBoardCells()
{
    if (board_)
        cells_.readBoard(*board_);
}

void DapploEqSolver::collectClueEquations()
{
    // The whole board is the window that holds every cell, in the same
    // row-major order.
    collectClueEquationsIn(0, 0, cells_.height - 1, cells_.width - 1);
}

namespace {

bool hasUndecidedCell(const SolverCells& cells, int row, int column)
{
    for (int r = std::max(row - 1, 0); r <= std::min(row + 1, cells.height - 1); ++r)
        for (int c = std::max(column - 1, 0); c <= std::min(column + 1, cells.width - 1); ++c)
            if (cells.values[static_cast<std::size_t>(r * cells.width + c)] < 0)
                return true;
    return false;
}

} // namespace

void DapploEqSolver::addClueEquationsOf(const std::vector<int>& clues)
{
    for (int clue : clues) {
        DapploEquation* equation = DapploEquation::createForClue(clue);
        buildClueEquation(cells_, equation, clue);
        if (equation->variableCount >= 1)
            addEquation(equation);
    }
}

void DapploEqSolver::collectClueEquationsIn(int top, int left, int bottom, int right)
{
    // No hole.
    collectClueEquationsAround(top, left, bottom, right, 0, 0, -1, -1);
}

void DapploEqSolver::collectClueEquationsAround(int row, int column, int inner, int outer)
{
    collectClueEquationsAround(row - outer, column - outer, row + outer, column + outer, row - inner + 1,
                               column - inner + 1, row + inner - 1, column + inner - 1);
}

void DapploEqSolver::collectClueEquationsAround(int top, int left, int bottom, int right, int holeTop, int holeLeft,
                                                int holeBottom, int holeRight)
{
    equations_.clear();
    for (int row = std::max(top, 0); row <= std::min(bottom, cells_.height - 1); ++row)
        for (int column = std::max(left, 0); column <= std::min(right, cells_.width - 1); ++column) {
            if (row >= holeTop && row <= holeBottom && column >= holeLeft && column <= holeRight) {
                column = holeRight;
                continue;
            }
            int cell = row * cells_.width + column;
            // A clue whose block is decided has no equation: it is not made.
            if (cells_.hint(cell) < 0 || !hasUndecidedCell(cells_, row, column))
                continue;
            DapploEquation* equation = DapploEquation::createForClue(cell);
            buildEquationForNonHiddenPoint(equation, cell);
            if (equation->variableCount >= 1)
                equations_.emplace_back(equation);
        }
}

bool DapploEqSolver::isInInvalidState() const
{
    for (const auto& equation : equations_)
        if (equation->isInInvalidState())
            return true;
    return false;
}

// One search. The rules leave its end open, and some boards would make the
// passes go round for ever (copies of the same equations splitting into new
// copies; rule-3 results without cells). So:
//  - a pass after which every equation of the array has the variable set,
//    the value and the active flag of one that was there before it (it only
//    removed equations or added copies) counts as a pass that found nothing;
//    Equations without variables do not count: the next search drops them
//    before it reads anything (so a pass whose only deductions are rule-3
//    results without cells, which would repeat for ever, found nothing);
//  - no chain of passes, the full-mode restart included, runs more than
//    kMaxPasses; past that the answer is null.
// Where the search ends by itself the answers are those of the rules.
engine::Array* DapploEqSolver::possibleSteps(bool fullMode)
{
    if (!searchSteps(fullMode))
        return nullptr;
    engine::Array* steps = engine::Array::createWithCapacity(static_cast<int>(stepRecords_.size()));
    for (const SolveStepRecord& record : stepRecords_)
        steps->addObject(SolveStep::makeStepData(record));
    return steps;
}

namespace {

// Whether two clue equations as collectClueEquations makes them are alike
// in everything a search reads of them.
bool sameClueEquation(const DapploEquation& a, const DapploEquation& b)
{
    if (a.value != b.value || a.variableCount != b.variableCount || a.clueIndex != b.clueIndex ||
        a.originClueIndex != b.originClueIndex || a.clueNumber != b.clueNumber || a.isActive != b.isActive ||
        a.hasAncestor1() || b.hasAncestor1() || a.hasAncestor2() || b.hasAncestor2() || a.getThirdEq() ||
        b.getThirdEq() || a.originalCellsCount() != b.originalCellsCount())
        return false;
    for (int v = 0; v <= DapploEquation::kMaxVariables; ++v)
        if (a.variables[v] != b.variables[v])
            return false;
    for (int k = 0; k < a.originalCellsCount(); ++k)
        if (a.originalCell(k) != b.originalCell(k))
            return false;
    return a.hasSameIdentifier(b);
}

} // namespace

// A simple-mode search that found nothing restarts in full mode from the
// board's clue equations read afresh, which is what a full-mode search
// after collectEquations does: when the caller asks for that search next
// (the board unchanged, the equations those of the restart), the restart's
// passes are its passes, pass for pass, and their result is taken as it
// stands instead of being worked out again.
bool DapploEqSolver::reusesFullPhase()
{
    FullPhase& phase = fullPhase_;
    if (!phase.valid || phase.cells.width != cells_.width || phase.cells.height != cells_.height ||
        phase.cells.hints != cells_.hints || phase.cells.values != cells_.values ||
        phase.start.size() != equations_.size())
        return false;
    for (std::size_t i = 0; i < equations_.size(); ++i)
        if (!sameClueEquation(*phase.start[i], *equations_[i]))
            return false;
    equations_ = phase.end;
    stepRecords_ = phase.steps;
    passesRun_ = phase.passes;
    equationsVisited_ = phase.visited;
    return true;
}

bool DapploEqSolver::searchSteps(bool fullMode)
{
    if (fullMode && reusesFullPhase())
        return fullPhase_.found;
    fullPhase_.valid = false;
    fullPhaseProvedEmpty_ = false;
    simplePhaseEnded_ = false;
    lastPassAccepted_ = false;
    stepRecords_.clear();
    passesRun_ = 0;
    equationsVisited_ = 0;
    // The chains' hashes are kept for the whole search (see chainHash).
    struct SearchScope {
        bool& inSearch;
        ~SearchScope() { inSearch = false; }
    } scope{inSearch_};
    inSearch_ = true;
    chainStamp_ = nextChainStamp();
    bool full = fullMode;
    bool restarted = false;
    // The end of a search; after the restart, what the full-mode phase left.
    auto finish = [&](bool found) {
        if (restarted) {
            fullPhase_.end = equations_;
            fullPhase_.steps = stepRecords_;
            fullPhase_.found = found;
            fullPhase_.passes = passesRun_ - fullPhase_.passes;
            fullPhase_.visited = equationsVisited_ - fullPhase_.visited;
            fullPhase_.valid = true;
        }
        return found;
    };
    while (true) {
        if (equations_.empty() || isInInvalidState())
            return finish(false);
        removeEmptyEquations();
        if (equations_.empty())
            return finish(false);
        SolveStep collector(this);
        if (collector.collectFirstOrderStepRecords(cells_, stepRecords_))
            return finish(true);
        // A full-mode search of its own would have passes left here.
        if (passesRun_ >= kMaxPasses)
            return false;
        ++passesRun_;
        lastPassAccepted_ = splitEquations(full);
        if (lastPassAccepted_) {
            if (isInInvalidState())
                return finish(false);
            if (lastPassBroughtSomethingNew_)
                continue;
        }
        // A full-mode search from the equations this phase began with (the
        // restart's, when they were the clue equations of the cells) repeats
        // this phase pass for pass as long as rule 3 gives nothing with
        // cells: a rule-3 result is inactive (in no pass's neighbours or
        // groups), and one without cells is neither new, nor a step, nor a
        // duplicate of a split's part (those have cells), and the next
        // search drops it, so the splits and the array of each full pass
        // are this phase's. Then it ends where this phase ended (its last
        // pass finding nothing new), or at the pass limit, with nothing
        // found. The rule 3 of its k-th pass takes triples of the equations
        // of this phase's k-th array (the workspace records those arrays,
        // see splitEquations): when no triple of the contents of any of
        // those arrays forces a cell, it never gives anything with cells,
        // and its answer is null.
        simplePhaseEnded_ = simplePhaseEnded_ || !full;
        if (!full && provesFullPhase_ && fullPhaseFindsNothing()) {
            fullPhaseProvedEmpty_ = true;
            return finish(false);
        }
        if (!full && restartsInFullMode_) {
            collectEquations();
            full = true;
            restarted = true;
            fullPhase_.cells = cells_;
            fullPhase_.start = equations_;
            fullPhase_.passes = passesRun_;
            fullPhase_.visited = equationsVisited_;
            continue;
        }
        return finish(false);
    }
}

bool DapploEqSolver::passFindsSomethingNew(int passes)
{
    // What the search loop does between passes besides looking for steps
    // and contradictions (there are none here): dropping the equations
    // without variables (a simple-mode pass appends none). The passes are
    // run as passes on their own, which leave the workspace's record of
    // the last search's simple-mode passes to that search.
    removeEmptyEquations();
    for (int pass = 1; pass <= passes; ++pass) {
        if (equations_.empty() || !splitEquations(false))
            return false;
        if (pass == passes)
            return lastPassBroughtSomethingNew_;
    }
    return false;
}

bool DapploEqSolver::fullPhaseFindsNothing()
{
    // The record is this phase's when it holds an array for each pass run:
    // it begins on the phase's first array (or one alike, see
    // simplePassOf) and takes the array after each pass that went on, as
    // long as it may grow.
    PassTables::SimplePassArrays& record = tables().simplePasses;
    if (record.starts.size() != static_cast<std::size_t>(passesRun_))
        return false;
    bool proved = true;
    for (std::size_t k = 0; k < record.starts.size() && proved; ++k) {
        std::size_t end = k + 1 < record.starts.size() ? record.starts[k + 1] : record.arrays.size();
        proved = NoMoveProof::ruleThreeForcesNothing(cells_, record.arrays.data() + record.starts[k],
                                                     end - record.starts[k], *workspace_, k > 0);
        // Those proved spare the full-mode passes on them their check.
        if (proved)
            record.barren = k + 1;
    }
    return proved;
}

void DapploEqSolver::beginPass()
{
    PassTables& t = tables();
    if (!inSearch_)
        chainStamp_ = nextChainStamp();
    reductions_.clear();
    t.pairs.clear();
    t.reducedIndex.clear();
    int cellCount = cells_.count();
    int slots = count();
    // Only the cells of the array's equations get a reference range, so a
    // pass over the equations of a small part of a large board sets up in
    // proportion to that part: refStart[k] and refStart[k + 1] bound the
    // range of every cell k that is a variable of an equation of the array
    // (empty when only inactive ones have it); the other entries are left
    // from earlier passes and never read.
    if (t.refMark.size() < static_cast<std::size_t>(cellCount)) {
        t.refMark.resize(static_cast<std::size_t>(cellCount), 0);
        t.refCount.resize(static_cast<std::size_t>(cellCount), 0);
        t.refStart.resize(static_cast<std::size_t>(cellCount) + 1, 0);
    }
    unsigned mark = nextStamp(t.refStamp, t.refMark);
    int width = std::max(cells_.width, 1);
    int top = cellCount;
    int bottom = -1;
    int left = width;
    int right = -1;
    t.inactive.clear();
    t.inactiveSignatures.clear();
    t.refCells.clear();
    for (int i = 0; i < slots; ++i) {
        DapploEquation* e = equations_[static_cast<std::size_t>(i)].get();
        e->passSlot = i;
        if (!e->isActive)
            t.inactive.push_back(e);
        for (int v = 0; v < e->variableCount && v < DapploEquation::kMaxVariables; ++v) {
            int cell = e->variables[v];
            if (cell < 0 || cell >= cellCount)
                continue;
            if (t.refMark[static_cast<std::size_t>(cell)] != mark) {
                t.refMark[static_cast<std::size_t>(cell)] = mark;
                t.refCount[static_cast<std::size_t>(cell)] = 0;
                t.refCells.push_back(cell);
                int row = cell / width;
                int column = cell - row * width;
                top = std::min(top, row);
                bottom = std::max(bottom, row);
                left = std::min(left, column);
                right = std::max(right, column);
            }
            if (e->isActive)
                ++t.refCount[static_cast<std::size_t>(cell)];
        }
    }
    // The ranges in cell order; refCount becomes each range's fill
    // position. The marked cells are put in that order by sorting them, or
    // by walking the rectangle that holds them where they fill much of it
    // (a search of the whole board): the same order either way, so the
    // same ranges.
    int total = 0;
    auto placeRange = [&](std::size_t cell) {
        t.refStart[cell] = total;
        total += t.refCount[cell];
        t.refStart[cell + 1] = total;
        t.refCount[cell] = t.refStart[cell];
    };
    long long area = bottom < top ? 0 : static_cast<long long>(bottom - top + 1) * (right - left + 1);
    if (static_cast<long long>(t.refCells.size()) * 16 < area) {
        std::sort(t.refCells.begin(), t.refCells.end());
        for (int cell : t.refCells)
            placeRange(static_cast<std::size_t>(cell));
    } else {
        for (int row = top; row <= bottom; ++row)
            for (int column = left; column <= right; ++column) {
                std::size_t cell = static_cast<std::size_t>(row * width + column);
                if (t.refMark[cell] == mark)
                    placeRange(cell);
            }
    }
    t.refList.resize(static_cast<std::size_t>(total));
    // Fill in array order.
    for (int i = 0; i < slots; ++i) {
        DapploEquation* e = equations_[static_cast<std::size_t>(i)].get();
        if (!e->isActive)
            continue;
        for (int v = 0; v < e->variableCount && v < DapploEquation::kMaxVariables; ++v) {
            int cell = e->variables[v];
            if (cell >= 0 && cell < cellCount)
                t.refList[static_cast<std::size_t>(t.refCount[static_cast<std::size_t>(cell)]++)] = e;
        }
    }
    if (t.taken.size() < static_cast<std::size_t>(slots))
        t.taken.resize(static_cast<std::size_t>(slots), 0);
    t.removed.assign(static_cast<std::size_t>(slots), 0);
    if (t.inPair.size() < static_cast<std::size_t>(slots))
        t.inPair.resize(static_cast<std::size_t>(slots), 0);
    nextStamp(t.inPairStamp, t.inPair);
    if (t.candidateStamp.size() < static_cast<std::size_t>(slots)) {
        t.candidateStamp.resize(static_cast<std::size_t>(slots), 0);
        t.candidateBlock.resize(static_cast<std::size_t>(slots), 0);
    }
    nextStamp(t.candidateStampValue, t.candidateStamp);
    std::size_t memoSize = 64;
    while (memoSize < 2 * static_cast<std::size_t>(slots) + 2)
        memoSize *= 2;
    if (t.groupMemo.size() < memoSize) {
        t.groupMemo.assign(memoSize, PassTables::GroupMemo{});
        t.groupMemoStamp = 0;
    }
    if (++t.groupMemoStamp == 0) {
        for (auto& entry : t.groupMemo)
            entry.stamp = 0;
        t.groupMemoStamp = 1;
    }
    t.groupMemoUsed = 0;
    t.candidateBlocksUsed = 0;
    buildContentClasses();
}

namespace {

std::uint64_t contentHash(const DapploEquation& e)
{
    std::uint64_t h = 1469598103934665603ull ^ static_cast<std::uint32_t>(e.value);
    h = (h ^ static_cast<std::uint32_t>(e.variableCount)) * 1099511628211ull;
    for (int v = 0; v < e.variableCount && v < DapploEquation::kMaxVariables; ++v)
        h = (h ^ static_cast<std::uint32_t>(e.variables[v])) * 1099511628211ull;
    return h ^ (h >> 29);
}

bool sameContent(const DapploEquation& a, const DapploEquation& b)
{
    if (a.value != b.value || a.variableCount != b.variableCount)
        return false;
    for (int v = 0; v < a.variableCount && v < DapploEquation::kMaxVariables; ++v)
        if (a.variables[v] != b.variables[v])
            return false;
    return true;
}

} // namespace

void DapploEqSolver::buildContentClasses()
{
    PassTables& t = tables();
    int slots = count();
    int cellCount = cells_.count();
    t.contentClasses.clear();
    t.classOfSlot.assign(static_cast<std::size_t>(slots), -1);
    unsigned tableStamp = beginStampedTable(static_cast<std::size_t>(slots), t.contentTable, t.contentTableStamp,
                                            t.contentTableStampValue);
    std::size_t mask = t.contentTable.size() - 1;
    for (int i = 0; i < slots; ++i) {
        const DapploEquation* e = equations_[static_cast<std::size_t>(i)].get();
        if (!e->isActive)
            continue;
        int c = -1;
        for (std::size_t index = contentHash(*e) & mask; c < 0; index = (index + 1) & mask) {
            if (t.contentTableStamp[index] != tableStamp) {
                t.contentTableStamp[index] = tableStamp;
                t.contentTable[index] = static_cast<int>(t.contentClasses.size());
                t.contentClasses.push_back({e, 0, 0, -1, 0});
            }
            if (sameContent(*t.contentClasses[static_cast<std::size_t>(t.contentTable[index])].sample, *e))
                c = t.contentTable[index];
        }
        t.classOfSlot[static_cast<std::size_t>(i)] = c;
        ++t.contentClasses[static_cast<std::size_t>(c)].memberCount;
    }
    int start = 0;
    for (PassTables::ContentClass& cls : t.contentClasses) {
        cls.memberStart = start;
        start += cls.memberCount;
        cls.memberCount = 0;
    }
    t.contentMembers.resize(static_cast<std::size_t>(start));
    for (int i = 0; i < slots; ++i) {
        int c = t.classOfSlot[static_cast<std::size_t>(i)];
        if (c < 0)
            continue;
        PassTables::ContentClass& cls = t.contentClasses[static_cast<std::size_t>(c)];
        t.contentMembers[static_cast<std::size_t>(cls.memberStart + cls.memberCount++)] =
            equations_[static_cast<std::size_t>(i)].get();
    }
    if (t.cellClassHead.size() < static_cast<std::size_t>(cellCount)) {
        t.cellClassHead.resize(static_cast<std::size_t>(cellCount), -1);
        t.cellClassStamp.resize(static_cast<std::size_t>(cellCount), 0);
    }
    unsigned cellStamp = nextStamp(t.cellClassStampValue, t.cellClassStamp);
    t.classRefClass.clear();
    t.classRefNext.clear();
    for (std::size_t c = 0; c < t.contentClasses.size(); ++c) {
        const DapploEquation* sample = t.contentClasses[c].sample;
        for (int v = 0; v < sample->variableCount && v < DapploEquation::kMaxVariables; ++v) {
            int cell = sample->variables[v];
            if (cell < 0 || cell >= cellCount)
                continue;
            if (t.cellClassStamp[static_cast<std::size_t>(cell)] != cellStamp) {
                t.cellClassStamp[static_cast<std::size_t>(cell)] = cellStamp;
                t.cellClassHead[static_cast<std::size_t>(cell)] = -1;
            }
            t.classRefNext.push_back(t.cellClassHead[static_cast<std::size_t>(cell)]);
            t.classRefClass.push_back(static_cast<int>(c));
            t.cellClassHead[static_cast<std::size_t>(cell)] = static_cast<int>(t.classRefClass.size()) - 1;
        }
    }
    t.ruleThreeClasses.assign(t.contentClasses.size(), PassTables::RuleThreeClass{false, -1, -1, -1, -1, 0});
    t.ruleThreeTouches.clear();
    t.keptGroups.assign(t.contentClasses.size(), PassTables::KeptGroup{-1, 0, 0, 0});
    t.keptMembers.clear();
    t.keptMemberClass.clear();
    t.keptClassMembers.clear();
    t.keptClasses.clear();
    t.ruleThreeParts.clear();
    t.ruleThreeHits.clear();
    if (t.classSeen.size() < t.contentClasses.size()) {
        t.classSeen.resize(t.contentClasses.size(), 0);
        t.classTouch.resize(t.contentClasses.size(), 0);
    }
    t.splitTests.clear();
    if (t.knownKeys.empty()) {
        t.knownKeys.assign(1024, 0);
        t.knownCounts.assign(1024, 0);
        t.knownStamp.assign(1024, 0);
    }
    nextStamp(t.knownStampValue, t.knownStamp);
    t.knownUsed = 0;
}

engine::IntDictionary* DapploEqSolver::createEqPtRefMap() const
{
    engine::IntDictionary* map = engine::IntDictionary::create();
    int cellCount = cells_.count();
    for (int k = 0; k < cellCount; ++k)
        map->setObject(engine::Array::create(), k);
    for (const auto& e : equations_) {
        if (!e->isActive)
            continue;
        for (int v = 0; v < e->variableCount && v < DapploEquation::kMaxVariables; ++v)
            if (auto* list = map->objectForKeyAs<engine::Array>(e->variables[v]))
                list->addObject(e.get());
    }
    return map;
}

bool DapploEqSolver::hasPair(const DapploEquation* a, const DapploEquation* b) const
{
    // Only equations that are already in a pair of this pass can be in
    // this one: one look at their slots spares the table most lookups.
    PassTables& t = tables();
    if (t.inPair[static_cast<std::size_t>(a->passSlot)] != t.inPairStamp ||
        t.inPair[static_cast<std::size_t>(b->passSlot)] != t.inPairStamp)
        return false;
    auto any = [](int) { return true; };
    return t.pairs.any(pairKey(a, b), any) || t.pairs.any(pairKey(b, a), any);
}

void DapploEqSolver::addPair(const DapploEquation* a, const DapploEquation* b)
{
    PassTables& t = tables();
    t.inPair[static_cast<std::size_t>(a->passSlot)] = t.inPairStamp;
    t.inPair[static_cast<std::size_t>(b->passSlot)] = t.inPairStamp;
    t.pairs.insert(pairKey(a, b), 0);
}

namespace {

// Hash of a value and a variable set (the order of the cells does not
// matter), the part of the duplicate test that a table can answer.
std::uint64_t reducedHash(int value, const int* cells, int count)
{
    std::uint64_t sum = 0;
    std::uint64_t mixed = 0;
    for (int i = 0; i < count; ++i) {
        std::uint64_t c = static_cast<std::uint32_t>(cells[i]);
        std::uint64_t x = (c + 0x9e3779b97f4a7c15ull) * 0xbf58476d1ce4e5b9ull;
        x ^= x >> 31;
        sum += x;
        mixed ^= x * 0x94d049bb133111ebull;
    }
    return sum ^ (mixed << 1) ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(value)) << 40) ^
           static_cast<std::uint64_t>(count) << 56;
}

} // namespace

namespace {

constexpr std::uint64_t kEmptyChainHash = 0x2545f4914f6cdd1dull;

// One node on the hash of the chain below it: what DapploEquation::equals
// compares of the node (value, count, presence of the ancestors, variable
// set), so that equations that compare equal have the same chain hash.
std::uint64_t chainStep(std::uint64_t below, const DapploEquation& e)
{
    int n = std::clamp(e.variableCount, 0, DapploEquation::kMaxVariables);
    std::uint64_t node = reducedHash(e.value, e.variables, n) ^ (e.hasAncestor1() ? 0x51u : 0u) ^
                         (e.hasAncestor2() ? 0xa2000u : 0u) ^ static_cast<std::uint64_t>(e.variableCount) << 48;
    std::uint64_t h = (below ^ node) * 0x100000001b3ull;
    return h ^ (h >> 31);
}

} // namespace

// The hash of a chain is its first node's on the hash of the rest, kept on
// each node for the period of chainStamp_: the nodes of the array and the
// chains below them do not change within a search (see addReductions), so
// each node is hashed once per search, however deep the chains grow. Outside
// a search (a pass run on its own) the period is the pass.
std::uint64_t DapploEqSolver::chainHash(const DapploEquation* e) const
{
    PassTables& t = tables();
    t.chainNodes.clear();
    std::uint64_t h = kEmptyChainHash;
    for (; e; e = e->getAncestor1()) {
        if (e->chainStamp == chainStamp_) {
            h = e->chainHashValue;
            break;
        }
        t.chainNodes.push_back(e);
    }
    for (auto node = t.chainNodes.rbegin(); node != t.chainNodes.rend(); ++node) {
        h = chainStep(h, **node);
        (*node)->chainStamp = chainStamp_;
        (*node)->chainHashValue = h;
    }
    return h;
}

void DapploEqSolver::recordReduction(DapploEquation* a, DapploEquation* b, DapploEquation* reduced)
{
    // Indexed by content and by the chain of the first ancestor.
    tables().reducedIndex.insert(reducedHash(reduced->value, reduced->variables, reduced->variableCount) ^
                                     chainHash(reduced->getAncestor1()),
                                 static_cast<int>(reductions_.size()));
    reductions_.push_back({a, b, reduced});
}

bool DapploEqSolver::isKnownCandidate(int slot, int value, unsigned variableMask) const
{
    PassTables& t = tables();
    if (t.candidateStamp[static_cast<std::size_t>(slot)] != t.candidateStampValue)
        return false;
    int bit = (value << DapploEquation::kMaxVariables) | static_cast<int>(variableMask);
    const std::uint64_t* block =
        t.candidateBits.data() +
        static_cast<std::size_t>(t.candidateBlock[static_cast<std::size_t>(slot)]) * PassTables::kCandidateWords;
    return (block[bit >> 6] >> (bit & 63)) & 1u;
}

namespace {

std::uint64_t knownKey(int contentClass, int value, unsigned variableMask)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(contentClass)) << 16) |
           (static_cast<std::uint64_t>(value) << DapploEquation::kMaxVariables) | variableMask;
}

std::size_t knownIndex(const PassTables& t, std::uint64_t key)
{
    std::uint64_t h = (key + 1) * 0x9e3779b97f4a7c15ull;
    std::size_t mask = t.knownKeys.size() - 1;
    std::size_t index = static_cast<std::size_t>(h ^ (h >> 32)) & mask;
    while (t.knownStamp[index] == t.knownStampValue && t.knownKeys[index] != key)
        index = (index + 1) & mask;
    return index;
}

// The members of the content class with that candidate marked.
int knownMembers(const PassTables& t, int contentClass, int value, unsigned variableMask)
{
    std::size_t index = knownIndex(t, knownKey(contentClass, value, variableMask));
    return t.knownStamp[index] == t.knownStampValue ? t.knownCounts[index] : 0;
}

void countKnownMember(PassTables& t, int contentClass, int value, unsigned variableMask)
{
    if (2 * static_cast<std::size_t>(t.knownUsed + 1) > t.knownKeys.size()) {
        // Grow: the live entries into a table twice the size.
        std::vector<std::pair<std::uint64_t, int>> live;
        for (std::size_t i = 0; i < t.knownKeys.size(); ++i)
            if (t.knownStamp[i] == t.knownStampValue)
                live.emplace_back(t.knownKeys[i], t.knownCounts[i]);
        std::size_t size = std::max<std::size_t>(1024, 2 * t.knownKeys.size());
        t.knownKeys.assign(size, 0);
        t.knownCounts.assign(size, 0);
        t.knownStamp.assign(size, 0);
        t.knownStampValue = 1;
        for (const auto& [key, members] : live) {
            std::size_t index = knownIndex(t, key);
            t.knownStamp[index] = 1;
            t.knownKeys[index] = key;
            t.knownCounts[index] = members;
        }
    }
    std::uint64_t key = knownKey(contentClass, value, variableMask);
    std::size_t index = knownIndex(t, key);
    if (t.knownStamp[index] != t.knownStampValue) {
        t.knownStamp[index] = t.knownStampValue;
        t.knownKeys[index] = key;
        t.knownCounts[index] = 0;
        ++t.knownUsed;
    }
    ++t.knownCounts[index];
}

} // namespace

void DapploEqSolver::markCandidate(int slot, int value, unsigned variableMask)
{
    PassTables& t = tables();
    if (static_cast<std::size_t>(slot) < t.classOfSlot.size() && t.classOfSlot[static_cast<std::size_t>(slot)] >= 0)
        countKnownMember(t, t.classOfSlot[static_cast<std::size_t>(slot)], value, variableMask);
    if (t.candidateStamp[static_cast<std::size_t>(slot)] != t.candidateStampValue) {
        t.candidateStamp[static_cast<std::size_t>(slot)] = t.candidateStampValue;
        int block = t.candidateBlocksUsed++;
        t.candidateBlock[static_cast<std::size_t>(slot)] = block;
        std::size_t end = static_cast<std::size_t>(block + 1) * PassTables::kCandidateWords;
        if (t.candidateBits.size() < end)
            t.candidateBits.resize(end);
        std::fill(t.candidateBits.begin() + static_cast<std::ptrdiff_t>(end - PassTables::kCandidateWords),
                  t.candidateBits.begin() + static_cast<std::ptrdiff_t>(end), std::uint64_t{0});
    }
    int bit = (value << DapploEquation::kMaxVariables) | static_cast<int>(variableMask);
    t.candidateBits[static_cast<std::size_t>(t.candidateBlock[static_cast<std::size_t>(slot)]) *
                        PassTables::kCandidateWords +
                    static_cast<std::size_t>(bit >> 6)] |= std::uint64_t{1} << (bit & 63);
}

bool DapploEqSolver::isDuplicateReduction(int value, const int* cells, int cellCount,
                                          const DapploEquation* ancestor1)
{
    // The candidate as a subset of its first ancestor's variables: the
    // common cells of a split are some of its first equation's, and the
    // cells of a rule-3 candidate some of its member's (an equation of the
    // array, at its pass slot), and its value is one from 0 to its number
    // of cells.
    unsigned mask = 0;
    for (int i = 0; i < cellCount; ++i) {
        int position = 0;
        while (position < ancestor1->variableCount && ancestor1->variables[position] != cells[i])
            ++position;
        mask |= 1u << position;
    }
    int slot = ancestor1->passSlot;
    if (isKnownCandidate(slot, value, mask))
        return true;
    // Whatever the answer, an equal candidate met later is a duplicate:
    // either of the same reduction, or of the one about to be accepted.
    markCandidate(slot, value, mask);
    // Every reduced equation of the pass has both ancestors. The index is
    // by content and by the first ancestor's chain (see chainHash).
    return tables().reducedIndex.any(reducedHash(value, cells, cellCount) ^ chainHash(ancestor1), [&](int index) {
        const DapploEquation* other = reductions_[static_cast<std::size_t>(index)].reduced.get();
        if (other->value != value || other->variableCount != cellCount)
            return false;
        for (int i = 0; i < cellCount; ++i)
            if (!other->get(cells[i]))
                return false;
        // The candidate's first ancestor would be `ancestor1`.
        return DapploEquation::equals(ancestor1, other->getAncestor1());
    });
}

bool DapploEqSolver::isTrivialAfterReduction(const DapploEquation* x, const DapploEquation* s)
{
    return isTrivialAfterReduction(x, s->value, s->variableCount);
}

bool DapploEqSolver::filterReduction(const EquationReduction* reduction) const
{
    const DapploEquation* s = reduction->reducedEquation.get();
    if (!s)
        return false;
    return filterReduction(reduction->equationA, reduction->equationB, s->value, s->variableCount);
}

// The split tests of e's content against every neighbour class, in the
// order of e's variables (a neighbour's place in the walk is the first of
// them it has): those whose candidate the rules would go on to check for
// duplicates. Kept per class of e for the pass; made afresh for an equation
// without a class (an inactive one).
std::pair<int, int> DapploEqSolver::splitTestsOf(const DapploEquation& e, int ownClass)
{
    PassTables& t = tables();
    if (ownClass >= 0) {
        const PassTables::ContentClass& cls = t.contentClasses[static_cast<std::size_t>(ownClass)];
        if (cls.testsStart >= 0)
            return {cls.testsStart, cls.testsStart + cls.testsCount};
    }
    int begin = static_cast<int>(t.splitTests.size());
    unsigned seen = nextStamp(t.classSeenStamp, t.classSeen);
    int cellCount = cells_.count();
    // The walk over e's cells meets each neighbour class at the cells it
    // shares with e: their positions in e, as bits, count the common cells
    // without comparing the two equations (when e's cells are distinct
    // cells of the board, as a clue block's are; else they are compared).
    bool plainCells = e.variableCount <= DapploEquation::kMaxVariables;
    for (int v = 0; v < e.variableCount && plainCells; ++v) {
        plainCells = e.variables[v] >= 0 && e.variables[v] < cellCount;
        for (int w = 0; w < v && plainCells; ++w)
            plainCells = e.variables[w] != e.variables[v];
    }
    t.touchedClasses.clear();
    for (int v = 0; v < e.variableCount && v < DapploEquation::kMaxVariables; ++v) {
        int cell = e.variables[v];
        if (cell < 0 || cell >= cellCount || t.cellClassStamp[static_cast<std::size_t>(cell)] != t.cellClassStampValue)
            continue;
        for (int r = t.cellClassHead[static_cast<std::size_t>(cell)]; r >= 0;
             r = t.classRefNext[static_cast<std::size_t>(r)]) {
            int c = t.classRefClass[static_cast<std::size_t>(r)];
            if (t.classSeen[static_cast<std::size_t>(c)] != seen) {
                t.classSeen[static_cast<std::size_t>(c)] = seen;
                t.touchedClasses.push_back({c, v, 0});
                t.classTouch[static_cast<std::size_t>(c)] = static_cast<int>(t.touchedClasses.size()) - 1;
            }
            t.touchedClasses[static_cast<std::size_t>(t.classTouch[static_cast<std::size_t>(c)])].positions |= 1u << v;
        }
    }
    for (const PassTables::TouchedClass& touched : t.touchedClasses) {
        const DapploEquation& f = *t.contentClasses[static_cast<std::size_t>(touched.contentClass)].sample;
        PassTables::SplitTest test{touched.firstVariable, touched.contentClass, 0, 0, {}};
        int n = plainCells ? positionCount(touched.positions) : e.commonPointsWith(f, test.cells);
        Bounds b = sharedBounds(n, e.variableCount, e.value, f.variableCount, f.value);
        if (b.lower != b.upper)
            continue;
        int u = b.upper;
        // filterReduction on the candidate, before anything is allocated;
        // the rules test for duplicates first, but both tests only read, so
        // their order does not change which candidates are accepted, and
        // the duplicate test may then remember every candidate it sees.
        if (!filterReduction(&e, &f, u, n))
            continue;
        if (plainCells)
            e.commonPointsWith(f, test.cells);
        test.value = u;
        test.count = n;
        t.splitTests.push_back(test);
    }
    int end = static_cast<int>(t.splitTests.size());
    if (ownClass >= 0) {
        PassTables::ContentClass& cls = t.contentClasses[static_cast<std::size_t>(ownClass)];
        cls.testsStart = begin;
        cls.testsCount = end - begin;
    }
    return {begin, end};
}

// The equations a derived one comes from are linked as they stand in the
// array, not as copies (split results, rule-3 results and the reduced pairs
// alike). Nothing can tell the two apart: an equation of the array is never
// changed once it is there (a pass makes new equations and drops used ones),
// its sources are active ones, as a copy is, and a copy would have the same
// fields and the same ancestors. The walks over a derivation
// (DapploEquation::forEachContributor) mark the nodes they meet and report
// each clue once, so a node reached a second time adds nothing, just as a
// second copy of it added nothing beyond its own clue, already reported:
// every walk reports the same clues, in the same order, from nodes with the
// same fields. SolverOrderingAuditTest compares the array, the ancestors and
// the clues of every derivation with a plain search that copies.
//
// The split rule around e walks e's neighbours (the active equations
// sharing a variable with it) in the order of e's variables, then of the
// array, pairs each with e unless the two are already a pair of this pass,
// and accepts the candidate when the content tests pass and it is no
// duplicate. Two neighbours of the same content give the same candidate,
// and the duplicate test remembers every candidate it has seen, so of a
// class only the first member that is not yet e's pair reaches the test:
// the others are skipped as pairs or refused as duplicates, changing
// nothing. The pairs of e only grow by the neighbour being walked, so that
// member is known before the walk. The walk is therefore one event per
// class whose tests pass, at that member's place.
bool DapploEqSolver::addReductions(DapploEquation* e)
{
    PassTables& t = tables();
    if (!e || e->passSlot < 0)
        return false;
    int ownClass = static_cast<std::size_t>(e->passSlot) < t.classOfSlot.size() &&
                           equations_[static_cast<std::size_t>(e->passSlot)].get() == e
                       ? t.classOfSlot[static_cast<std::size_t>(e->passSlot)]
                       : -1;
    auto [begin, end] = splitTestsOf(*e, ownClass);
    long long slots = count();
    t.splitEvents.clear();
    for (int k = begin; k < end; ++k) {
        const PassTables::SplitTest& test = t.splitTests[static_cast<std::size_t>(k)];
        const PassTables::ContentClass& cls = t.contentClasses[static_cast<std::size_t>(test.neighbourClass)];
        for (int m = cls.memberStart; m < cls.memberStart + cls.memberCount; ++m) {
            DapploEquation* f = t.contentMembers[static_cast<std::size_t>(m)];
            if (f == e || hasPair(e, f))
                continue;
            t.splitEvents.push_back({test.variable * slots + f->passSlot, k, f});
            break;
        }
    }
    std::sort(t.splitEvents.begin(), t.splitEvents.end(),
              [](const PassTables::SplitEvent& x, const PassTables::SplitEvent& y) { return x.position < y.position; });
    bool accepted = false;
    for (const PassTables::SplitEvent& event : t.splitEvents) {
        const PassTables::SplitTest& test = t.splitTests[static_cast<std::size_t>(event.test)];
        DapploEquation* f = event.neighbour;
        if (isDuplicateReduction(test.value, test.cells, test.count, e))
            continue;
        DapploEquation* s = DapploEquation::createSplit();
        s->setVariables(test.cells, test.count);
        s->value = test.value;
        s->clueIndex = -1;
        // Linked as they stand (see above).
        s->setAncestor1(e);
        s->setAncestor2(f);
        s->setOriginalCellsPlain(test.cells, test.count);
        recordReduction(e, f, s);
        addPair(e, f);
        accepted = true;
    }
    return accepted;
}

EquationIntersection* DapploEqSolver::makeIntersections(DapploEquation* e, DapploEquation* f) const
{
    if (!e || !f)
        return nullptr;
    int shared[10] = {};
    int own[10] = {};
    int s = 0;
    int o = 0;
    e->makeIntersection(*f, shared, s, own, o);
    Bounds b = sharedBounds(s, e->variableCount, e->value, f->variableCount, f->value);
    if (b.lower > b.upper)
        return nullptr;
    EquationIntersection* record = EquationIntersection::create();
    record->equation1 = e;
    record->equation2 = f;
    record->setSharedCells(shared, s);
    record->setNonSharedCells(own, o);
    record->maxShared = b.upper;
    record->minShared = b.lower;
    record->maxNonShared = e->value - b.lower;
    record->minNonShared = e->value - b.upper;
    return record;
}

engine::Array* DapploEqSolver::collectGrandIntersections(engine::Array* equations) const
{
    engine::Array* result = engine::Array::create();
    if (!equations)
        return result;
    int n = equations->count();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (i != j)
                if (auto* record = makeIntersections(equations->at<DapploEquation>(i), equations->at<DapploEquation>(j)))
                    result->addObject(record);
    return result;
}

bool DapploEqSolver::createRule3Reduction(DapploEquation* g, DapploEquation* e, DapploEquation* f, int value,
                                          const int* cells, int cellCount)
{
    if (isDuplicateReduction(value, cells, cellCount, g))
        return false;
    DapploEquation* s = DapploEquation::createRule3();
    s->value = value;
    s->clueIndex = -1;
    s->setVariables(cells, cellCount);
    // Linked as they stand (see addReductions).
    s->setAncestor1(g);
    s->setAncestor2(e);
    s->setThirdEq(f);
    s->isActive = false;
    recordReduction(nullptr, nullptr, s);
    return true;
}

bool DapploEqSolver::checkIntersectionToEquation(DapploEquation* g, const EquationIntersection* in)
{
    if (!g || !in || g == in->equation1 || g == in->equation2)
        return false;
    int k[10];
    int l[10];
    int kCount = 0;
    int lCount = 0;
    int i = 0;
    int j = 0;
    for (int v = 0; v < g->variableCount && v < DapploEquation::kMaxVariables; ++v) {
        int cell = g->variables[v];
        if (in->sharedCellsContains(cell))
            ++i;
        else
            k[kCount++] = cell;
        if (in->nonSharedCellsContains(cell))
            ++j;
        else
            l[lCount++] = cell;
    }
    int value = rule3Value(i, kCount, in->sharedCount, in->minShared, in->maxShared, g->value);
    if (value >= 0 && createRule3Reduction(g, in->equation1, in->equation2, value, k, kCount))
        return true;
    value = rule3Value(j, lCount, in->nonSharedCount, in->minNonShared, in->maxNonShared, g->value);
    if (value >= 0 && createRule3Reduction(g, in->equation1, in->equation2, value, l, lCount))
        return true;
    return false;
}

// Rule 3 around e, in the order of the rules: the group (e included), the
// intersections of its ordered pairs, and for each of them the group's
// members in order; the first accepted deduction ends it.
namespace {

// The memo entry of e's variable sequence, made on first use; null when the
// table is too full (it is sized for the array's equations).
PassTables::GroupMemo* groupMemoOf(PassTables& t, const DapploEquation& e)
{
    int count = std::clamp(e.variableCount, 0, DapploEquation::kMaxVariables);
    std::uint64_t h = 1469598103934665603ull ^ static_cast<std::uint64_t>(count);
    for (int v = 0; v < count; ++v)
        h = (h ^ static_cast<std::uint32_t>(e.variables[v])) * 1099511628211ull;
    std::size_t mask = t.groupMemo.size() - 1;
    for (std::size_t index = static_cast<std::size_t>(h ^ (h >> 32)) & mask;; index = (index + 1) & mask) {
        PassTables::GroupMemo& entry = t.groupMemo[index];
        if (entry.stamp != t.groupMemoStamp) {
            if (2 * static_cast<std::size_t>(t.groupMemoUsed + 1) > t.groupMemo.size())
                return nullptr;
            ++t.groupMemoUsed;
            entry.stamp = t.groupMemoStamp;
            entry.count = count;
            std::copy(e.variables, e.variables + count, entry.cells);
            entry.resume = 0;
            return &entry;
        }
        if (entry.count == count && std::equal(e.variables, e.variables + count, entry.cells))
            return &entry;
    }
}

// Sorts the group's members into the pass's content classes, keeping group
// order within each.
void groupByContent(PassTables& t, int n)
{
    t.classes.clear();
    t.memberClass.resize(static_cast<std::size_t>(n));
    if (t.groupClassOfContent.size() < t.contentClasses.size()) {
        t.groupClassOfContent.resize(t.contentClasses.size(), 0);
        t.groupClassStamp.resize(t.contentClasses.size(), 0);
    }
    unsigned stamp = nextStamp(t.groupClassStampValue, t.groupClassStamp);
    for (int m = 0; m < n; ++m) {
        int content = t.classOfSlot[static_cast<std::size_t>(t.group[static_cast<std::size_t>(m)]->passSlot)];
        std::size_t c;
        if (t.groupClassStamp[static_cast<std::size_t>(content)] == stamp) {
            c = static_cast<std::size_t>(t.groupClassOfContent[static_cast<std::size_t>(content)]);
        } else {
            c = t.classes.size();
            t.groupClassStamp[static_cast<std::size_t>(content)] = stamp;
            t.groupClassOfContent[static_cast<std::size_t>(content)] = static_cast<int>(c);
            t.classes.push_back({content, 0, 0});
        }
        t.memberClass[static_cast<std::size_t>(m)] = static_cast<int>(c);
        ++t.classes[c].size;
    }
    int start = 0;
    for (PassTables::MemberClass& cls : t.classes) {
        cls.start = start;
        start += cls.size;
        cls.size = 0;
    }
    t.classMembers.resize(static_cast<std::size_t>(n));
    for (int m = 0; m < n; ++m) {
        PassTables::MemberClass& cls = t.classes[static_cast<std::size_t>(t.memberClass[static_cast<std::size_t>(m)])];
        t.classMembers[static_cast<std::size_t>(cls.start + cls.size++)] = m;
    }
}

// The group as made for one content class, into the pass's store, and
// back.
void keepGroup(PassTables& t, PassTables::KeptGroup& kept)
{
    kept.begin = static_cast<int>(t.keptMembers.size());
    kept.size = static_cast<int>(t.group.size());
    kept.classesBegin = static_cast<int>(t.keptClasses.size());
    kept.classCount = static_cast<int>(t.classes.size());
    t.keptMembers.insert(t.keptMembers.end(), t.group.begin(), t.group.end());
    t.keptMemberClass.insert(t.keptMemberClass.end(), t.memberClass.begin(), t.memberClass.end());
    t.keptClassMembers.insert(t.keptClassMembers.end(), t.classMembers.begin(), t.classMembers.end());
    t.keptClasses.insert(t.keptClasses.end(), t.classes.begin(), t.classes.end());
}

void restoreGroup(PassTables& t, const PassTables::KeptGroup& kept)
{
    auto members = t.keptMembers.begin() + kept.begin;
    t.group.assign(members, members + kept.size);
    auto memberClass = t.keptMemberClass.begin() + kept.begin;
    t.memberClass.assign(memberClass, memberClass + kept.size);
    auto classMembers = t.keptClassMembers.begin() + kept.begin;
    t.classMembers.assign(classMembers, classMembers + kept.size);
    auto classes = t.keptClasses.begin() + kept.classesBegin;
    t.classes.assign(classes, classes + kept.classCount);
    unsigned stamp = nextStamp(t.groupClassStampValue, t.groupClassStamp);
    for (std::size_t c = 0; c < t.classes.size(); ++c) {
        t.groupClassStamp[static_cast<std::size_t>(t.classes[c].content)] = stamp;
        t.groupClassOfContent[static_cast<std::size_t>(t.classes[c].content)] = static_cast<int>(c);
    }
}

// Rule 3's view of content class A (see PassTables::RuleThreeClass), made
// on first use in the pass.
PassTables::RuleThreeClass& ruleThreeClass(PassTables& t, int content, int cellCount)
{
    PassTables::RuleThreeClass& info = t.ruleThreeClasses[static_cast<std::size_t>(content)];
    if (info.touchBegin >= 0)
        return info;
    const DapploEquation& a = *t.contentClasses[static_cast<std::size_t>(content)].sample;
    info.plain = a.variableCount >= 1 && a.variableCount <= DapploEquation::kMaxVariables;
    for (int v = 0; v < a.variableCount && info.plain; ++v) {
        info.plain = a.variables[v] >= 0 && a.variables[v] < cellCount;
        for (int w = 0; w < v && info.plain; ++w)
            info.plain = a.variables[w] != a.variables[v];
    }
    info.touchBegin = static_cast<int>(t.ruleThreeTouches.size());
    info.partBegin = static_cast<int>(t.ruleThreeParts.size());
    // The part of the pairs with a class that shares nothing with A.
    t.ruleThreeParts.push_back({0, 0, 0, -1, -1});
    if (info.plain) {
        unsigned seen = nextStamp(t.classSeenStamp, t.classSeen);
        for (int v = 0; v < a.variableCount; ++v) {
            int cell = a.variables[v];
            if (t.cellClassStamp[static_cast<std::size_t>(cell)] != t.cellClassStampValue)
                continue;
            for (int r = t.cellClassHead[static_cast<std::size_t>(cell)]; r >= 0;
                 r = t.classRefNext[static_cast<std::size_t>(r)]) {
                int c = t.classRefClass[static_cast<std::size_t>(r)];
                if (t.classSeen[static_cast<std::size_t>(c)] != seen) {
                    t.classSeen[static_cast<std::size_t>(c)] = seen;
                    t.classTouch[static_cast<std::size_t>(c)] = static_cast<int>(t.ruleThreeTouches.size());
                    t.ruleThreeTouches.push_back({c, 0, -1});
                }
                t.ruleThreeTouches[static_cast<std::size_t>(t.classTouch[static_cast<std::size_t>(c)])].positions |=
                    1u << v;
            }
        }
    }
    info.touchEnd = static_cast<int>(t.ruleThreeTouches.size());
    // Parts by their shared positions (a chain through nextPart for the
    // bounds that differ), so that finding one is not a search of them all.
    unsigned partStamp = nextStamp(t.partBySharedStampValue, t.partBySharedStamp);
    for (int k = info.touchBegin; k < info.touchEnd; ++k) {
        PassTables::RuleThreeTouch& touch = t.ruleThreeTouches[static_cast<std::size_t>(k)];
        const DapploEquation& c = *t.contentClasses[static_cast<std::size_t>(touch.content)].sample;
        Bounds bounds = sharedBounds(positionCount(touch.positions), a.variableCount, a.value, c.variableCount, c.value);
        if (bounds.lower > bounds.upper)
            continue;
        int p = t.partBySharedStamp[touch.positions] == partStamp ? t.partByShared[touch.positions] : -1;
        while (p >= 0 && !(t.ruleThreeParts[static_cast<std::size_t>(p)].lower == bounds.lower &&
                           t.ruleThreeParts[static_cast<std::size_t>(p)].upper == bounds.upper))
            p = t.nextPart[static_cast<std::size_t>(p)];
        if (p < 0) {
            p = static_cast<int>(t.ruleThreeParts.size());
            t.ruleThreeParts.push_back({touch.positions, bounds.lower, bounds.upper, -1, -1});
            t.nextPart.resize(t.ruleThreeParts.size());
            t.nextPart[static_cast<std::size_t>(p)] =
                t.partBySharedStamp[touch.positions] == partStamp ? t.partByShared[touch.positions] : -1;
            t.partBySharedStamp[touch.positions] = partStamp;
            t.partByShared[touch.positions] = p;
        }
        touch.part = p;
    }
    info.partEnd = static_cast<int>(t.ruleThreeParts.size());
    info.liveParts = info.partEnd - info.partBegin;
    return info;
}

// The tests of the classes touching A for one of its parts, made when a
// walk first reaches the part: those that give a value, with their
// candidates' cells as subsets of their variables.
void ruleThreeHitsOf(PassTables& t, PassTables::RuleThreeClass& info, int content, int part)
{
    if (t.ruleThreeParts[static_cast<std::size_t>(part)].hitsBegin >= 0)
        return;
    const DapploEquation& a = *t.contentClasses[static_cast<std::size_t>(content)].sample;
    PassTables::RuleThreePart p = t.ruleThreeParts[static_cast<std::size_t>(part)];
    int begin = static_cast<int>(t.ruleThreeHits.size());
    int s = positionCount(p.shared);
    int o = a.variableCount - s;
    int minNonShared = a.value - p.upper;
    int maxNonShared = a.value - p.lower;
    for (int k = info.touchBegin; k < info.touchEnd; ++k) {
        const PassTables::RuleThreeTouch& touch = t.ruleThreeTouches[static_cast<std::size_t>(k)];
        const DapploEquation& c = *t.contentClasses[static_cast<std::size_t>(touch.content)].sample;
        int i = positionCount(touch.positions & p.shared);
        int j = positionCount(touch.positions) - i;
        int sharedValue = rule3Value(i, c.variableCount - i, s, p.lower, p.upper, c.value);
        int nonSharedValue = rule3Value(j, c.variableCount - j, o, minNonShared, maxNonShared, c.value);
        if (sharedValue < 0 && nonSharedValue < 0)
            continue;
        unsigned kMask = 0;
        unsigned lMask = 0;
        for (int v = 0; v < c.variableCount && v < DapploEquation::kMaxVariables; ++v) {
            int inA = -1;
            for (int w = 0; w < a.variableCount; ++w)
                if (a.variables[w] == c.variables[v])
                    inA = w;
            bool inShared = inA >= 0 && ((p.shared >> inA) & 1u);
            bool inNonShared = inA >= 0 && !inShared;
            if (!inShared)
                kMask |= 1u << v;
            if (!inNonShared)
                lMask |= 1u << v;
        }
        t.ruleThreeHits.push_back({touch.content, sharedValue, nonSharedValue, kMask, lMask, false, 0});
    }
    t.ruleThreeParts[static_cast<std::size_t>(part)].hitsBegin = begin;
    t.ruleThreeParts[static_cast<std::size_t>(part)].hitsLive = static_cast<int>(t.ruleThreeHits.size());
    if (t.ruleThreeHits.size() == static_cast<std::size_t>(begin))
        --info.liveParts;
}

} // namespace

bool DapploEqSolver::addTrippleReductions(DapploEquation* e)
{
    PassTables& t = tables();
    if (!e || e->passSlot < 0)
        return false;
    PassTables::GroupMemo* memo = recordPath_ || t.groupMemo.empty() ? nullptr : groupMemoOf(t, *e);
    if (memo && memo->resume == PassTables::kExhausted)
        return false;
    int cellCount = cells_.count();
    // The group depends on e's variables only: equations of one content
    // class have the same, and the pass keeps it from the first of them.
    int ownClass = static_cast<std::size_t>(e->passSlot) < t.classOfSlot.size() &&
                           equations_[static_cast<std::size_t>(e->passSlot)].get() == e
                       ? t.classOfSlot[static_cast<std::size_t>(e->passSlot)]
                       : -1;
    PassTables::KeptGroup* kept = ownClass >= 0 ? &t.keptGroups[static_cast<std::size_t>(ownClass)] : nullptr;
    if (kept && kept->begin >= 0) {
        restoreGroup(t, *kept);
    } else {
        unsigned stamp = nextStamp(t.takenStamp, t.taken);
        t.group.clear();
        for (int v = 0; v < e->variableCount && v < DapploEquation::kMaxVariables; ++v) {
            int cell = e->variables[v];
            if (cell < 0 || cell >= cellCount)
                continue;
            for (int k = t.refStart[static_cast<std::size_t>(cell)];
                 k < t.refStart[static_cast<std::size_t>(cell) + 1]; ++k) {
                DapploEquation* f = t.refList[static_cast<std::size_t>(k)];
                if (t.taken[static_cast<std::size_t>(f->passSlot)] == stamp)
                    continue;
                t.taken[static_cast<std::size_t>(f->passSlot)] = stamp;
                t.group.push_back(f);
            }
        }
        groupByContent(t, static_cast<int>(t.group.size()));
        if (kept)
            keepGroup(t, *kept);
    }
    int n = static_cast<int>(t.group.size());
    bool plain = true;
    for (std::size_t c = 0; c < t.classes.size() && plain; ++c)
        plain = ruleThreeClass(t, t.classes[c].content, cellCount).plain;

    if (!plain || recordPath_) {
        engine::Array* group = engine::Array::createWithCapacity(n);
        for (DapploEquation* member : t.group)
            group->addObject(member);
        engine::Array* intersections = collectGrandIntersections(group);
        for (const auto& object : *intersections) {
            auto* record = static_cast<EquationIntersection*>(object.get());
            for (int m = 0; m < group->count(); ++m)
                if (checkIntersectionToEquation(group->at<DapploEquation>(m), record))
                    return true;
        }
        return false;
    }

    // The candidates of member gi for the pair (a, b), whose tests gave
    // these values: true when one is accepted (the walk ends there). One
    // already met in this pass is a duplicate (it was then either refused
    // or accepted).
    auto tryMember = [&](int a, int gi, const PassTables::RuleThreeHit& hit, const DapploEquation* ea,
                         const DapploEquation* eb) {
        DapploEquation* g = t.group[static_cast<std::size_t>(gi)];
        int sharedValue = hit.sharedValue;
        int nonSharedValue = hit.nonSharedValue;
        if (sharedValue >= 0 && isKnownCandidate(g->passSlot, sharedValue, hit.kMask))
            sharedValue = -1;
        if (nonSharedValue >= 0 && isKnownCandidate(g->passSlot, nonSharedValue, hit.lMask))
            nonSharedValue = -1;
        if (sharedValue < 0 && nonSharedValue < 0)
            return false;
        // List the cells in g's order, as the record path does.
        int k1[10];
        int l1[10];
        int kCount = 0;
        int lCount = 0;
        for (int v = 0; v < g->variableCount; ++v) {
            if ((hit.kMask >> v) & 1u)
                k1[kCount++] = g->variables[v];
            if ((hit.lMask >> v) & 1u)
                l1[lCount++] = g->variables[v];
        }
        auto* first = const_cast<DapploEquation*>(ea);
        auto* second = const_cast<DapploEquation*>(eb);
        if ((sharedValue >= 0 && createRule3Reduction(g, first, second, sharedValue, k1, kCount)) ||
            (nonSharedValue >= 0 && createRule3Reduction(g, first, second, nonSharedValue, l1, lCount))) {
            if (memo)
                memo->resume = a;
            return true;
        }
        return false;
    };
    // Whether every member of the hit's class has both of its candidates
    // marked already: then tryMember would refuse each of them. Once so, so
    // for the rest of the pass (marks are only added in a pass).
    auto everyMemberKnown = [&](PassTables::RuleThreeHit& hit) {
        if (!hit.known) {
            int members = t.contentClasses[static_cast<std::size_t>(hit.content)].memberCount;
            hit.known = (hit.sharedValue < 0 || knownMembers(t, hit.content, hit.sharedValue, hit.kMask) == members) &&
                        (hit.nonSharedValue < 0 ||
                         knownMembers(t, hit.content, hit.nonSharedValue, hit.lMask) == members);
        }
        return hit.known;
    };
    // Whether tryMember would refuse group member gi for this test at once:
    // each of its candidates marked.
    auto isClosed = [&](const PassTables::RuleThreeHit& hit, int gi) {
        int slot = t.group[static_cast<std::size_t>(gi)]->passSlot;
        return (hit.sharedValue < 0 || isKnownCandidate(slot, hit.sharedValue, hit.kMask)) &&
               (hit.nonSharedValue < 0 || isKnownCandidate(slot, hit.nonSharedValue, hit.lMask));
    };
    // Moves the cursor to its next member that is neither a nor b nor
    // closed; false when there is none.
    auto nextOpen = [&](PassTables::HitCursor& cursor, int a, int b) {
        const PassTables::RuleThreeHit& hit = t.ruleThreeHits[static_cast<std::size_t>(cursor.hit)];
        for (; cursor.position < cursor.end; ++cursor.position) {
            int gi = t.classMembers[static_cast<std::size_t>(cursor.position)];
            if (gi != a && gi != b && !isClosed(hit, gi))
                return true;
        }
        return false;
    };

    // The walk by class. A pair (a, b) presents every member the same tests
    // when b's class gives the same part and bounds, and a member's
    // candidate is a duplicate or not whatever the pair (the duplicate test
    // reads the member, the value and the cells only). The walk reaches a
    // pair only when every earlier pair failed, so of the pairs of a whose
    // part and bounds an earlier pair of the same a had, only the second
    // needs a member tried again: the first pair's b, which it had to
    // leave out. So only the first two members b of each part (other than
    // a) are walked; they become the walk's events, in group order. Of the
    // members, only those of a class touching a whose tests give a value
    // can have a candidate, and they are tried in group order. The parts
    // and the tests depend on a's class only (see ruleThreeClass); which
    // members are the first two b of a part depends on the group.
    if (t.walkBlockStamp.size() < t.contentClasses.size()) {
        t.walkBlockStamp.resize(t.contentClasses.size(), 0);
        t.walkBlock.resize(t.contentClasses.size(), 0);
    }
    if (t.partOfContentStamp.size() < t.contentClasses.size()) {
        t.partOfContentStamp.resize(t.contentClasses.size(), 0);
        t.partOfContent.resize(t.contentClasses.size(), 0);
    }
    unsigned walkStamp = nextStamp(t.walkBlockStampValue, t.walkBlockStamp);
    t.walkFirsts.clear();
    t.walkPresent.clear();
    t.walkBlocks.clear();
    // The first three members of each part of A in this group, by the
    // classes of the group that give it.
    auto firstsOf = [&](int content, const PassTables::RuleThreeClass& info) {
        if (t.walkBlockStamp[static_cast<std::size_t>(content)] == walkStamp)
            return t.walkBlocks[static_cast<std::size_t>(t.walkBlock[static_cast<std::size_t>(content)])];
        int block = static_cast<int>(t.walkFirsts.size());
        t.walkBlockStamp[static_cast<std::size_t>(content)] = walkStamp;
        t.walkBlock[static_cast<std::size_t>(content)] = static_cast<int>(t.walkBlocks.size());
        t.walkBlocks.push_back({block, static_cast<int>(t.walkPresent.size()), 0});
        t.walkFirsts.resize(t.walkFirsts.size() + 3 * static_cast<std::size_t>(info.partEnd - info.partBegin), -1);
        unsigned partStamp = nextStamp(t.partOfContentStampValue, t.partOfContentStamp);
        for (int k = info.touchBegin; k < info.touchEnd; ++k) {
            const PassTables::RuleThreeTouch& touch = t.ruleThreeTouches[static_cast<std::size_t>(k)];
            t.partOfContentStamp[static_cast<std::size_t>(touch.content)] = partStamp;
            t.partOfContent[static_cast<std::size_t>(touch.content)] = touch.part;
        }
        const DapploEquation& a = *t.contentClasses[static_cast<std::size_t>(content)].sample;
        for (const PassTables::MemberClass& cls : t.classes) {
            int part;
            if (t.partOfContentStamp[static_cast<std::size_t>(cls.content)] == partStamp) {
                part = t.partOfContent[static_cast<std::size_t>(cls.content)];
            } else {
                const DapploEquation& b = *t.contentClasses[static_cast<std::size_t>(cls.content)].sample;
                Bounds bounds = sharedBounds(0, a.variableCount, a.value, b.variableCount, b.value);
                part = bounds.lower == 0 && bounds.upper == 0 ? info.partBegin : -1;
            }
            // A part whose tests all left the live ones gives no event, now
            // or later in the pass.
            if (part < 0 || (t.ruleThreeParts[static_cast<std::size_t>(part)].hitsBegin >= 0 &&
                             t.ruleThreeParts[static_cast<std::size_t>(part)].hitsLive ==
                                 t.ruleThreeParts[static_cast<std::size_t>(part)].hitsBegin))
                continue;
            int* first = t.walkFirsts.data() + block + 3 * (part - info.partBegin);
            if (first[0] < 0)
                t.walkPresent.push_back(part);
            for (int k = cls.start; k < cls.start + cls.size && k < cls.start + 3; ++k) {
                int member = t.classMembers[static_cast<std::size_t>(k)];
                for (int slot = 0; slot < 3; ++slot) {
                    if (first[slot] < 0 || member < first[slot]) {
                        for (int moved = 2; moved > slot; --moved)
                            first[moved] = first[moved - 1];
                        first[slot] = member;
                        break;
                    }
                }
            }
        }
        t.walkBlocks.back().presentEnd = static_cast<int>(t.walkPresent.size());
        return t.walkBlocks.back();
    };
    for (int a = memo ? memo->resume : 0; a < n; ++a) {
        const DapploEquation* ea = t.group[static_cast<std::size_t>(a)];
        int content = t.classes[static_cast<std::size_t>(t.memberClass[static_cast<std::size_t>(a)])].content;
        PassTables::RuleThreeClass& info = ruleThreeClass(t, content, cellCount);
        if (info.liveParts == 0)
            continue;
        PassTables::WalkBlock walk = firstsOf(content, info);
        int block = walk.firsts;
        t.walkEvents.clear();
        for (int k = walk.presentBegin; k < walk.presentEnd; ++k) {
            int p = t.walkPresent[static_cast<std::size_t>(k)];
            ruleThreeHitsOf(t, info, content, p);
            const PassTables::RuleThreePart& part = t.ruleThreeParts[static_cast<std::size_t>(p)];
            if (part.hitsLive == part.hitsBegin)
                continue;
            const int* first = t.walkFirsts.data() + block + 3 * (p - info.partBegin);
            int firstTwo[2] = {-1, -1};
            int found = 0;
            for (int k = 0; k < 3 && found < 2; ++k)
                if (first[k] >= 0 && first[k] != a)
                    firstTwo[found++] = first[k];
            if (found == 0)
                continue;
            t.walkEvents.push_back({firstTwo[0], p, false});
            if (firstTwo[1] >= 0)
                t.walkEvents.push_back({firstTwo[1], p, true});
        }
        std::sort(t.walkEvents.begin(), t.walkEvents.end(),
                  [](const PassTables::WalkEvent& x, const PassTables::WalkEvent& y) { return x.member < y.member; });
        for (std::size_t ev = 0; ev < t.walkEvents.size(); ++ev) {
            PassTables::WalkEvent event = t.walkEvents[ev];
            PassTables::RuleThreePart& part = t.ruleThreeParts[static_cast<std::size_t>(event.part)];
            int b = event.member;
            const DapploEquation* eb = t.group[static_cast<std::size_t>(b)];
            if (event.onlyFirst) {
                // The part's second pair: only its first b is tried, the
                // one member its first pair had to leave out.
                const int* first = t.walkFirsts.data() + block + 3 * (event.part - info.partBegin);
                int gi = first[0] != a ? first[0] : first[1];
                int gContent = t.classes[static_cast<std::size_t>(t.memberClass[static_cast<std::size_t>(gi)])].content;
                for (int h = part.hitsBegin; h < part.hitsLive; ++h) {
                    const PassTables::RuleThreeHit& hit = t.ruleThreeHits[static_cast<std::size_t>(h)];
                    if (hit.content == gContent) {
                        if (tryMember(a, gi, hit, ea, eb))
                            return true;
                        break;
                    }
                }
                continue;
            }
            if (part.hitsLive == part.hitsBegin)
                continue;
            // The members to try are those of the live tests' classes in
            // group order, but a and b. A member whose candidates are all
            // marked is refused by tryMember without a trace, and trying
            // one member marks that member's candidates only, so the members
            // tried are the others, still in group order: per test, from its
            // first member not closed (see RuleThreeHit::closedBefore) to
            // the next one open, merged by group order as they are tried.
            t.hitCursors.clear();
            for (int h = part.hitsBegin; h < part.hitsLive;) {
                PassTables::RuleThreeHit& hit = t.ruleThreeHits[static_cast<std::size_t>(h)];
                if (everyMemberKnown(hit)) {
                    // Behind the live tests; the last live one comes here.
                    std::swap(hit, t.ruleThreeHits[static_cast<std::size_t>(--part.hitsLive)]);
                    if (part.hitsLive == part.hitsBegin)
                        --info.liveParts;
                    continue;
                }
                if (t.groupClassStamp[static_cast<std::size_t>(hit.content)] != t.groupClassStampValue) {
                    ++h;
                    continue;
                }
                const PassTables::MemberClass& cls =
                    t.classes[static_cast<std::size_t>(t.groupClassOfContent[static_cast<std::size_t>(hit.content)])];
                // The group's members of a content class are all of its
                // members, in array order, as the class lists them: they
                // have the same variables, so the group takes all of them
                // or none, at the first of e's cells they have, in that
                // cell's reference order, which is array order.
                int start = 0;
                if (cls.size == t.contentClasses[static_cast<std::size_t>(hit.content)].memberCount) {
                    while (hit.closedBefore < cls.size &&
                           isClosed(hit, t.classMembers[static_cast<std::size_t>(cls.start + hit.closedBefore)]))
                        ++hit.closedBefore;
                    start = hit.closedBefore;
                }
                PassTables::HitCursor cursor{h, cls.start + start, cls.start + cls.size};
                if (nextOpen(cursor, a, b))
                    t.hitCursors.push_back(cursor);
                ++h;
            }
            while (!t.hitCursors.empty()) {
                std::size_t first = 0;
                for (std::size_t c = 1; c < t.hitCursors.size(); ++c)
                    if (t.classMembers[static_cast<std::size_t>(t.hitCursors[c].position)] <
                        t.classMembers[static_cast<std::size_t>(t.hitCursors[first].position)])
                        first = c;
                PassTables::HitCursor& cursor = t.hitCursors[first];
                int gi = t.classMembers[static_cast<std::size_t>(cursor.position)];
                if (tryMember(a, gi, t.ruleThreeHits[static_cast<std::size_t>(cursor.hit)], ea, eb))
                    return true;
                ++cursor.position;
                if (!nextOpen(cursor, a, b)) {
                    cursor = t.hitCursors.back();
                    t.hitCursors.pop_back();
                }
            }
        }
    }
    if (memo)
        memo->resume = PassTables::kExhausted;
    return false;
}

bool DapploEqSolver::isNewAfterPass(std::size_t firstAppended) const
{
    PassTables& t = tables();
    int cellCount = cells_.count();
    bool signaturesBuilt = false;
    for (std::size_t index = firstAppended; index < equations_.size(); ++index) {
        const DapploEquation& added = *equations_[index];
        // An equation without variables (a rule-3 result whose cells all
        // lay in the part it was compared with) is dropped by the next
        // search before anything reads the array, so it brings nothing.
        if (added.variableCount <= 0)
            continue;
        bool found = false;
        if (added.isActive) {
            int cell = added.variables[0];
            if (cell < 0 || cell >= cellCount)
                return true;
            for (int k = t.refStart[static_cast<std::size_t>(cell)];
                 k < t.refStart[static_cast<std::size_t>(cell) + 1] && !found; ++k)
                found = sameSignature(added, *t.refList[static_cast<std::size_t>(k)]);
        } else {
            if (!signaturesBuilt) {
                for (DapploEquation* old : t.inactive)
                    t.inactiveSignatures.emplace_back(signatureOf(*old), old);
                std::sort(t.inactiveSignatures.begin(), t.inactiveSignatures.end());
                signaturesBuilt = true;
            }
            std::uint64_t signature = signatureOf(added);
            auto it = std::lower_bound(t.inactiveSignatures.begin(), t.inactiveSignatures.end(),
                                       std::pair<std::uint64_t, DapploEquation*>(signature, nullptr));
            for (; it != t.inactiveSignatures.end() && it->first == signature && !found; ++it)
                found = sameSignature(added, *it->second);
        }
        if (!found)
            return true;
    }
    return false;
}

namespace {

std::size_t barrenSlot(const PassTables& t, const DapploEquation& e)
{
    return static_cast<std::size_t>(contentHash(e)) & (t.barrenTable.size() - 1);
}

bool isBarrenContent(const PassTables& t, const DapploEquation& e)
{
    if (t.barrenTable.empty())
        return false;
    for (std::size_t index = barrenSlot(t, e); t.barrenTableStamp[index] == t.barrenTableStampValue;
         index = (index + 1) & (t.barrenTable.size() - 1)) {
        const PassTables::BarrenContent& known = t.barrenContents[static_cast<std::size_t>(t.barrenTable[index])];
        if (known.value == e.value && known.count == e.variableCount &&
            std::equal(e.variables, e.variables + e.variableCount, known.cells))
            return true;
    }
    return false;
}

// The pass's content classes become the contents known to give no cells.
void keepBarrenContents(PassTables& t)
{
    unsigned stamp =
        beginStampedTable(t.contentClasses.size(), t.barrenTable, t.barrenTableStamp, t.barrenTableStampValue);
    t.barrenContents.clear();
    for (const PassTables::ContentClass& cls : t.contentClasses) {
        const DapploEquation& e = *cls.sample;
        PassTables::BarrenContent content{e.value, e.variableCount, {}};
        std::copy(e.variables, e.variables + e.variableCount, content.cells);
        std::size_t index = barrenSlot(t, e);
        while (t.barrenTableStamp[index] == stamp)
            index = (index + 1) & (t.barrenTable.size() - 1);
        t.barrenTableStamp[index] = stamp;
        t.barrenTable[index] = static_cast<int>(t.barrenContents.size());
        t.barrenContents.push_back(content);
    }
}

// Whether the test of class c (touching A) for a part of A gives a value
// with cells left: the test ruleThreeHitsOf makes, whose masks name
// c.variableCount - i and c.variableCount - j cells (the cells of plain
// equations are distinct).
bool testHasCells(const DapploEquation& a, const PassTables::RuleThreePart& part, const DapploEquation& c,
                  unsigned positions)
{
    int s = positionCount(part.shared);
    int i = positionCount(positions & part.shared);
    int j = positionCount(positions) - i;
    if (c.variableCount - i >= 1 && rule3Value(i, c.variableCount - i, s, part.lower, part.upper, c.value) >= 0)
        return true;
    return c.variableCount - j >= 1 &&
           rule3Value(j, c.variableCount - j, a.variableCount - s, a.value - part.upper, a.value - part.lower,
                      c.value) >= 0;
}

} // namespace

// Whether some rule-3 candidate of this pass may have cells: whether the
// test of any class c touching a class A, for any part of A (given by a
// class b touching A, or the one with nothing shared), gives a value with
// cells left (see splitEquations). That depends on the contents of A, b and
// c alone, so where the check of an earlier pass found none, the triples
// of its contents need no look again: a content class of that pass is
// "barren" here, and only the triples with a class that is not are tested.
// The tables made here (ruleThreeClass) are the ones the walks would make
// on first use; made earlier, they are the same.
bool DapploEqSolver::ruleThreeMayGiveCells()
{
    PassTables& t = tables();
    int cellCount = cells_.count();
    int classCount = static_cast<int>(t.contentClasses.size());
    for (int content = 0; content < classCount; ++content)
        if (!ruleThreeClass(t, content, cellCount).plain)
            return true;
    t.classIsBarren.resize(static_cast<std::size_t>(classCount));
    for (int content = 0; content < classCount; ++content)
        t.classIsBarren[static_cast<std::size_t>(content)] =
            isBarrenContent(t, *t.contentClasses[static_cast<std::size_t>(content)].sample) ? 1 : 0;
    for (int content = 0; content < classCount; ++content) {
        const PassTables::RuleThreeClass& info = t.ruleThreeClasses[static_cast<std::size_t>(content)];
        const DapploEquation& a = *t.contentClasses[static_cast<std::size_t>(content)].sample;
        bool barren = t.classIsBarren[static_cast<std::size_t>(content)] != 0;
        // Of a barren A, the parts a barren class gives (and the one with
        // nothing shared) need only the classes that are not barren.
        t.partIsBarren.assign(static_cast<std::size_t>(info.partEnd - info.partBegin), 0);
        if (barren) {
            bool allBarren = true;
            t.partIsBarren[0] = 1;
            for (int k = info.touchBegin; k < info.touchEnd; ++k) {
                const PassTables::RuleThreeTouch& touch = t.ruleThreeTouches[static_cast<std::size_t>(k)];
                if (!t.classIsBarren[static_cast<std::size_t>(touch.content)])
                    allBarren = false;
                else if (touch.part >= 0)
                    t.partIsBarren[static_cast<std::size_t>(touch.part - info.partBegin)] = 1;
            }
            if (allBarren)
                continue;
        }
        for (int p = info.partBegin; p < info.partEnd; ++p) {
            const PassTables::RuleThreePart& part = t.ruleThreeParts[static_cast<std::size_t>(p)];
            bool partBarren = t.partIsBarren[static_cast<std::size_t>(p - info.partBegin)] != 0;
            for (int k = info.touchBegin; k < info.touchEnd; ++k) {
                const PassTables::RuleThreeTouch& touch = t.ruleThreeTouches[static_cast<std::size_t>(k)];
                if (partBarren && t.classIsBarren[static_cast<std::size_t>(touch.content)])
                    continue;
                if (testHasCells(a, part, *t.contentClasses[static_cast<std::size_t>(touch.content)].sample,
                                 touch.positions))
                    return true;
            }
        }
    }
    keepBarrenContents(t);
    return false;
}

// A full-mode pass of a search whose rule 3 can only give equations without
// cells is run without rule 3, unless it is the search's last pass.
//  - Every rule-3 candidate is a member g of the group around e tested
//    against a pair (a, b) of it: a's class A, the part b's class gives A
//    (the one with nothing shared when b's class shares no cell with A),
//    and g's class, which must share a cell with A to give a value. So each
//    is one of the tests ruleThreeHitsOf makes for some class and part of
//    the pass, with the cells its masks name. When none of those has cells,
//    every candidate is {} = 0, and so is every rule-3 result accepted.
//  - Such results change nothing else of the pass: a split candidate has at
//    least one cell (its pair shares one), so no empty result equals it, and
//    their candidate bits (no cells) are not a split's; rule 3 adds no
//    pairs. The split reductions are the same, in the same order, and the
//    array after the pass is the same but for the empty results.
//  - When the pass brought something new and the array is valid, the
//    search goes on, and its next step drops the equations without
//    variables before anything reads the array: the same array as after
//    the pass with rule 3. Otherwise the search ends on the array as the
//    pass left it, so the pass is run again, with rule 3, from the array it
//    began with (a pass changes none of the equations it reads; it makes
//    new ones and drops used ones).
// Outside a search (a pass run on its own) every pass has rule 3.
//
// Such a pass, on an array a simple-mode pass of a search went on from, is
// that pass: the same walks (rule 3 aside) on equations alike in every
// field. Where that one went on (it brought something new and left a valid
// array), so does this one, and the array the next step reads is the one
// it left: that array stands for this pass's, taken as it is (its
// equations are alike in every field to the ones this pass would make, and
// their derivations too, as with the full-mode phase taken whole, see
// reusesFullPhase). Two arrays are taken as alike when they hold the same
// objects in order, or clue equations alike in everything a search reads
// of them (sameClueEquation) on the same cells: the first of a full-mode
// search, mostly the clue equations the simple-mode one began with. So a
// full-mode search after a simple-mode one on the same board repeats none
// of its passes while rule 3 gives nothing with cells.
bool DapploEqSolver::splitEquations(bool fullMode)
{
    beginPass();
    PassTables& t = tables();
    if (!fullMode) {
        if (!inSearch_)
            return runPass(false);
        // The record holds at most kMaxRecorded entries (it keeps their
        // equations alive until the next simple-mode search); a search
        // whose arrays are larger is not recorded, or only in part.
        constexpr std::size_t kMaxRecorded = PassTables::SimplePassArrays::kMaxRecorded;
        int from = simplePassOf();
        // A search that begins on clue equations alike to those an earlier
        // one began on (the same cells again) is recorded afresh: the
        // arrays after its passes are its own objects, and only a record
        // of those can be followed pass for pass.
        if (from == 0 && !equations_.empty() && t.simplePasses.arrays[0].get() != equations_[0].get())
            from = -1;
        if (from < 0) {
            t.simplePasses.arrays.clear();
            t.simplePasses.starts.clear();
            t.simplePasses.barren = 0;
            if (equations_.size() <= kMaxRecorded) {
                t.simplePasses.arrays.assign(equations_.begin(), equations_.end());
                t.simplePasses.starts.assign(1, 0);
                t.simplePasses.cells = cells_;
                from = 0;
            }
        }
        bool accepted = runPass(false);
        // Only the last array recorded can be followed by another.
        if (from >= 0 && from + 1 == static_cast<int>(t.simplePasses.starts.size()) && accepted &&
            lastPassBroughtSomethingNew_ && t.simplePasses.arrays.size() + equations_.size() <= kMaxRecorded &&
            !isInInvalidState()) {
            t.simplePasses.starts.push_back(t.simplePasses.arrays.size());
            t.simplePasses.arrays.insert(t.simplePasses.arrays.end(), equations_.begin(), equations_.end());
        }
        return accepted;
    }
    if (!inSearch_ || recordPath_ || !passesOverRuleThree_)
        return runPass(true);
    // An array the proof of a simple search's restart went through needs no
    // check: it found no triple of its contents that forces a cell, so no
    // rule-3 candidate of the pass has cells.
    int from = simplePassOf();
    bool barren = from >= 0 && static_cast<std::size_t>(from) < t.simplePasses.barren;
    if (!barren && ruleThreeMayGiveCells())
        return runPass(true);
    if (from >= 0 && from + 1 < static_cast<int>(t.simplePasses.starts.size())) {
        equationsVisited_ += count();
        std::size_t begin = t.simplePasses.starts[static_cast<std::size_t>(from) + 1];
        std::size_t end = from + 2 < static_cast<int>(t.simplePasses.starts.size())
                              ? t.simplePasses.starts[static_cast<std::size_t>(from) + 2]
                              : t.simplePasses.arrays.size();
        equations_.assign(t.simplePasses.arrays.begin() + static_cast<std::ptrdiff_t>(begin),
                          t.simplePasses.arrays.begin() + static_cast<std::ptrdiff_t>(end));
        lastPassBroughtSomethingNew_ = true;
        return true;
    }
    t.passStart.assign(equations_.begin(), equations_.end());
    long long visited = equationsVisited_;
    if (runPass(false) && lastPassBroughtSomethingNew_ && !isInInvalidState()) {
        t.passStart.clear();
        return true;
    }
    equations_.swap(t.passStart);
    t.passStart.clear();
    equationsVisited_ = visited;
    beginPass();
    return runPass(true);
}

int DapploEqSolver::simplePassOf() const
{
    const PassTables& t = tables();
    const std::vector<std::size_t>& starts = t.simplePasses.starts;
    const auto& arrays = t.simplePasses.arrays;
    for (std::size_t k = starts.size(); k-- > 0;) {
        std::size_t end = k + 1 < starts.size() ? starts[k + 1] : arrays.size();
        if (end - starts[k] != equations_.size())
            continue;
        if (std::equal(equations_.begin(), equations_.end(), arrays.begin() + static_cast<std::ptrdiff_t>(starts[k]),
                       [](const auto& x, const auto& y) { return x.get() == y.get(); }))
            return static_cast<int>(k);
    }
    if (starts.empty() || (starts.size() > 1 ? starts[1] : arrays.size()) != equations_.size())
        return -1;
    const SolverCells& cells = t.simplePasses.cells;
    if (cells.width != cells_.width || cells.height != cells_.height || cells.hints != cells_.hints ||
        cells.values != cells_.values)
        return -1;
    for (std::size_t i = 0; i < equations_.size(); ++i)
        if (!sameClueEquation(*arrays[i], *equations_[i]))
            return -1;
    return 0;
}

bool DapploEqSolver::runPass(bool fullMode)
{
    PassTables& t = tables();
    lastPassBroughtSomethingNew_ = true;
    int slots = count();
    equationsVisited_ += slots;
    for (int i = 0; i < slots; ++i) {
        DapploEquation* e = equations_[static_cast<std::size_t>(i)].get();
        if (!e->isActive)
            continue;
        addReductions(e);
        if (fullMode)
            addTrippleReductions(e);
    }

    // Apply in the order found. The array only grows here; the used
    // equations go afterwards.
    std::size_t firstAppended = equations_.size();
    std::vector<Reduction>& kept = keptReductions_;
    kept.clear();
    for (Reduction& r : reductions_) {
        DapploEquation* s = r.reduced.get();
        if (!r.a || !r.b) {
            equations_.emplace_back(s);
            kept.push_back(std::move(r));
            continue;
        }
        DapploEquation* a2 = DapploEquation::createWithEquation(r.a);
        DapploEquation* b2 = DapploEquation::createWithEquation(r.b);
        // The used pair, linked as it stands (see addReductions).
        DapploEquation* ac = r.a;
        DapploEquation* bc = r.b;
        for (int v = 0; v < s->variableCount; ++v) {
            a2->findRemoveVariable(s->variables[v], true);
            b2->findRemoveVariable(s->variables[v], true);
        }
        a2->value -= s->value;
        a2->setAncestor1(ac);
        a2->setAncestor2(bc);
        b2->value -= s->value;
        b2->setAncestor1(bc);
        b2->setAncestor2(ac);
        if (a2->isTrivial())
            a2->clueIndex = -1;
        if (b2->isTrivial())
            b2->clueIndex = -1;
        bool appended = false;
        if (s->variableCount >= 1) {
            equations_.emplace_back(s);
            appended = true;
        }
        if (a2->variableCount >= 1) {
            equations_.emplace_back(a2);
            appended = true;
        }
        if (b2->variableCount >= 1) {
            equations_.emplace_back(b2);
            appended = true;
        }
        if (appended) {
            kept.push_back(std::move(r));
        }
    }
    reductions_.swap(kept);
    kept.clear();
    t.reducedIndex.clear();
    if (reductions_.empty())
        return false;

    lastPassBroughtSomethingNew_ = isNewAfterPass(firstAppended);

    for (const Reduction& r : reductions_) {
        if (r.a)
            t.removed[static_cast<std::size_t>(r.a->passSlot)] = 1;
        if (r.b)
            t.removed[static_cast<std::size_t>(r.b->passSlot)] = 1;
    }
    std::size_t write = 0;
    for (std::size_t read = 0; read < equations_.size(); ++read) {
        DapploEquation* e = equations_[read].get();
        bool isOld = read < firstAppended;
        if (isOld && t.removed[static_cast<std::size_t>(e->passSlot)])
            continue;
        if (write != read)
            equations_[write] = std::move(equations_[read]);
        ++write;
    }
    equations_.resize(write);
    return true;
}

engine::Array* DapploEqSolver::getReductions() const
{
    engine::Array* result = engine::Array::createWithCapacity(static_cast<int>(reductions_.size()));
    for (const Reduction& r : reductions_)
        result->addObject(EquationReduction::create(r.a, r.b, r.reduced.get()));
    return result;
}
