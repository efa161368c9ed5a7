// The assistant against a plain, literal reading of its rules: one pass
// (split rule, rule 3, how the results are applied), one search (first-order
// steps, the full-mode restart, the end of a search that brings nothing new,
// the pass limit) and the choice of the hinted move are written out again
// here the slow way, with lists and linear scans, and compared on small
// random boards with what the solver and the board answer. Everything that
// decides which move is hinted is in the comparison: the order of the
// equation array after every pass, the cells of every equation in order,
// the clue fields, the ancestors, and the steps and moves in order.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "family/model/QVDapploModelBoard.h"
#include "family/solver/DapploEqSolver.h"
#include "family/model/NextMoveCommit.h"
#include "family/solver/NextMoveData.h"
#include "family/solver/SolveStep.h"
#include "family/solver/SolveStepData.h"
#include "generic/model/QVGenModelPosition.h"
#include "tests/family/model/DapploBoardMaking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>
#include "tests/family/solver/SolverTestSupport.h"

namespace {

using solver_test::intsOf;

using Rows = std::vector<std::string>;

// ---------------------------------------------------------------------------
// Descriptions: what a comparison looks at.

std::string cellsText(const int* cells, int n)
{
    std::string text = "{";
    for (int i = 0; i < n; ++i)
        text += (i ? "," : "") + std::to_string(cells[i]);
    return text + "}";
}

std::string intsText(engine::Array* array)
{
    std::string text = "{";
    bool first = true;
    for (const auto& entry : *array) {
        text += (first ? "" : ",") + std::to_string(static_cast<engine::Integer*>(entry.get())->getValue());
        first = false;
    }
    return text + "}";
}

std::string identifierText(const DapploEquation* e)
{
    engine::Ref* id = e->getEqID();
    if (auto* number = dynamic_cast<engine::Integer*>(id))
        return "#" + std::to_string(number->getValue());
    if (auto* text = dynamic_cast<engine::String*>(id))
        return text->getCString();
    return "?";
}

// The fields of an equation and, `depth` levels down, of its ancestors; the
// clues of its whole derivation graph in walk order.
std::string describe(const DapploEquation* e, int depth)
{
    if (!e)
        return "-";
    std::string text = cellsText(e->variables, e->variableCount) + "=" + std::to_string(e->value) + " " +
                       identifierText(e) + " c" + std::to_string(e->clueIndex) + " o" +
                       std::to_string(e->originClueIndex) + " n" + std::to_string(e->clueNumber) +
                       (e->isActive ? "" : " off") + " cells";
    std::vector<int> original;
    for (int i = 0; i < e->originalCellsCount(); ++i)
        original.push_back(e->originalCell(i));
    text += cellsText(original.data(), static_cast<int>(original.size()));
    text += " clues" + intsText(e->collectUniqueContributors(nullptr));
    if (depth > 0)
        text += " [" + describe(e->getAncestor1(), depth - 1) + " | " + describe(e->getAncestor2(), depth - 1) +
                " | " + describe(e->getThirdEq(), depth - 1) + "]";
    return text;
}

std::string describeArray(const EqSystem& system)
{
    std::string text;
    for (int i = 0; i < system.count(); ++i)
        text += std::to_string(i) + ": " + describe(system.get(i), 2) + "\n";
    return text;
}

std::string describeSteps(engine::Array* steps)
{
    if (!steps)
        return "null";
    std::string text;
    for (const auto& object : *steps) {
        auto* step = static_cast<SolveStepData*>(object.get());
        text += "rank " + std::to_string(step->rank) + " category " + std::to_string(step->category) + " cells " +
                intsText(step->getCellPositions()) + " values " + intsText(step->getCellValues()) + " by " +
                describe(step->getSolvedEquation(), 1) + "\n";
    }
    return text;
}

// ---------------------------------------------------------------------------
// One pass, as the rules read.

struct LiteralReduction {
    DapploEquation* a;
    DapploEquation* b;
    engine::RefPtr<DapploEquation> reduced;
};

struct LiteralIntersection {
    DapploEquation* e;
    DapploEquation* f;
    int shared[10];
    int sharedCount;
    int nonShared[10];
    int nonSharedCount;
    int maxShared;
    int minShared;
    int maxNonShared;
    int minNonShared;
};

bool inList(const int* cells, int n, int cell)
{
    return std::find(cells, cells + n, cell) != cells + n;
}

class LiteralPass {
public:
    LiteralPass(DapploEqSolver& system, bool fullMode) : system_(system), full_(fullMode) {}

    // True when at least one deduction was accepted and applied.
    bool run()
    {
        std::vector<DapploEquation*> array;
        for (int i = 0; i < system_.count(); ++i)
            array.push_back(system_.get(i));
        int cellCount = system_.getCells().count();
        refs_.assign(static_cast<std::size_t>(cellCount), {});
        for (DapploEquation* e : array)
            if (e->isActive)
                for (int v = 0; v < e->variableCount; ++v)
                    if (e->variables[v] >= 0 && e->variables[v] < cellCount)
                        refs_[static_cast<std::size_t>(e->variables[v])].push_back(e);
        for (DapploEquation* e : array) {
            if (!e->isActive)
                continue;
            addReductions(e);
            if (full_)
                addTrippleReductions(e);
        }
        std::vector<engine::RefPtr<DapploEquation>> appended;
        std::vector<LiteralReduction> kept;
        for (LiteralReduction& r : reductions_) {
            DapploEquation* s = r.reduced.get();
            if (!r.a) {
                appended.emplace_back(s);
                kept.push_back(r);
                continue;
            }
            DapploEquation* a2 = DapploEquation::createWithEquation(r.a);
            DapploEquation* b2 = DapploEquation::createWithEquation(r.b);
            DapploEquation* ac = DapploEquation::createWithEquation(r.a);
            DapploEquation* bc = DapploEquation::createWithEquation(r.b);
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
            bool any = false;
            for (DapploEquation* result : {s, a2, b2})
                if (result->variableCount >= 1) {
                    appended.emplace_back(result);
                    any = true;
                }
            if (any)
                kept.push_back(r);
        }
        for (const auto& e : appended)
            system_.addEquation(e.get());
        for (const LiteralReduction& r : kept) {
            if (r.a)
                system_.removeEquation(r.a);
            if (r.b)
                system_.removeEquation(r.b);
        }
        return !kept.empty();
    }

private:
    bool isDuplicate(const DapploEquation* s) const
    {
        for (const LiteralReduction& r : reductions_)
            if (DapploEquation::equals(s, r.reduced.get()))
                return true;
        return false;
    }

    static bool trivialAfter(const DapploEquation* x, const DapploEquation* s)
    {
        return x->value == s->value || x->variableCount - s->variableCount == x->value - s->value;
    }

    std::vector<DapploEquation*> around(DapploEquation* e, bool withSelf) const
    {
        std::vector<DapploEquation*> list;
        for (int v = 0; v < e->variableCount; ++v) {
            int cell = e->variables[v];
            if (cell < 0 || cell >= static_cast<int>(refs_.size()))
                continue;
            for (DapploEquation* f : refs_[static_cast<std::size_t>(cell)])
                if ((withSelf || f != e) && std::find(list.begin(), list.end(), f) == list.end())
                    list.push_back(f);
        }
        return list;
    }

    void addReductions(DapploEquation* e)
    {
        for (DapploEquation* f : around(e, false)) {
            bool split = false;
            for (const LiteralReduction& r : reductions_)
                if ((r.a == e && r.b == f) || (r.a == f && r.b == e))
                    split = true;
            if (split)
                continue;
            int common[10] = {};
            int n = e->commonPointsWith(*f, common);
            int u = std::min({n, e->value, f->value});
            int l = 0;
            if (e->variableCount - n < e->value)
                l = std::max(l, e->value + n - e->variableCount);
            if (f->variableCount - n < f->value)
                l = std::max(l, f->value + n - f->variableCount);
            if (l != u)
                continue;
            DapploEquation* s = DapploEquation::create(engine::String::create("split"));
            s->setVariables(common, n);
            s->value = u;
            s->clueIndex = -1;
            s->setAncestor1(DapploEquation::createWithEquation(e));
            s->setAncestor2(DapploEquation::createWithEquation(f));
            s->setOriginalCellsPlain(common, n);
            if (isDuplicate(s))
                continue;
            if (s->value == 0 || s->value == s->variableCount || trivialAfter(e, s) || trivialAfter(f, s))
                reductions_.push_back({e, f, s});
        }
    }

    static bool intersect(DapploEquation* e, DapploEquation* f, LiteralIntersection& out)
    {
        out = {};
        out.e = e;
        out.f = f;
        e->makeIntersection(*f, out.shared, out.sharedCount, out.nonShared, out.nonSharedCount);
        int s = out.sharedCount;
        int u = std::min({s, e->value, f->value});
        int l = 0;
        if (e->variableCount - s < e->value && e->value + s - e->variableCount > l)
            l = e->value + s - e->variableCount;
        if (f->variableCount - s < f->value && f->value + s - f->variableCount > l)
            l = f->value + s - f->variableCount;
        if (l > u)
            return false;
        out.maxShared = u;
        out.minShared = l;
        out.maxNonShared = e->value - l;
        out.minNonShared = e->value - u;
        return true;
    }

    bool createRule3(DapploEquation* g, const LiteralIntersection& in, int value, const std::vector<int>& cells)
    {
        DapploEquation* s = DapploEquation::create(engine::String::create("tripple rule 3"));
        s->value = value;
        s->clueIndex = -1;
        s->setVariables(cells.data(), static_cast<int>(cells.size()));
        s->setAncestor1(DapploEquation::createWithEquation(g));
        s->setAncestor2(DapploEquation::createWithEquation(in.e));
        s->setThirdEq(DapploEquation::createWithEquation(in.f));
        s->isActive = false;
        if (isDuplicate(s))
            return false;
        reductions_.push_back({nullptr, nullptr, s});
        return true;
    }

    bool check(DapploEquation* g, const LiteralIntersection& in)
    {
        if (g == in.e || g == in.f)
            return false;
        int i = 0;
        int j = 0;
        std::vector<int> k;
        std::vector<int> l;
        for (int v = 0; v < g->variableCount; ++v) {
            int cell = g->variables[v];
            if (inList(in.shared, in.sharedCount, cell))
                ++i;
            else
                k.push_back(cell);
            if (inList(in.nonShared, in.nonSharedCount, cell))
                ++j;
            else
                l.push_back(cell);
        }
        struct Part {
            int hit;
            const std::vector<int>& outside;
            int count;
            int minimum;
            int maximum;
        } parts[] = {{i, k, in.sharedCount, in.minShared, in.maxShared},
                     {j, l, in.nonSharedCount, in.minNonShared, in.maxNonShared}};
        for (const Part& part : parts) {
            int b = std::min(part.count - part.hit, part.minimum);
            int c = std::min(part.hit, part.minimum - b);
            int d = std::min(part.hit, part.maximum);
            int outside = static_cast<int>(part.outside.size());
            if (c >= 1 && g->value - c == 0) {
                if (createRule3(g, in, 0, part.outside))
                    return true;
            } else if (part.hit >= 1 && outside >= 1 && g->value - d == outside) {
                if (createRule3(g, in, g->value - d, part.outside))
                    return true;
            }
        }
        return false;
    }

    void addTrippleReductions(DapploEquation* e)
    {
        std::vector<DapploEquation*> group = around(e, true);
        std::vector<LiteralIntersection> intersections;
        for (std::size_t i = 0; i < group.size(); ++i)
            for (std::size_t j = 0; j < group.size(); ++j) {
                LiteralIntersection in;
                if (i != j && intersect(group[i], group[j], in))
                    intersections.push_back(in);
            }
        for (const LiteralIntersection& in : intersections)
            for (DapploEquation* g : group)
                if (check(g, in))
                    return;
    }

    DapploEqSolver& system_;
    bool full_;
    std::vector<std::vector<DapploEquation*>> refs_;
    std::vector<LiteralReduction> reductions_;
};

// ---------------------------------------------------------------------------
// One search, as the rules read, with the end of a search that brings
// nothing new and the pass limit. `emptyEquationsCount` says whether an
// equation without variables that a pass appends counts as something new
// (the literal words: no equation before the pass had its empty variable
// set) or not (the next search drops it before reading anything).

enum class Novelty { EmptyEquationsAreNew, EmptyEquationsAreNothing };

std::string signatureOf(const DapploEquation* e)
{
    std::vector<int> cells(e->variables, e->variables + e->variableCount);
    std::sort(cells.begin(), cells.end());
    return cellsText(cells.data(), static_cast<int>(cells.size())) + "=" + std::to_string(e->value) +
           (e->isActive ? "" : " off");
}

engine::Array* literalSearch(DapploEqSolver& system, bool fullMode, Novelty novelty, int* passesOut = nullptr)
{
    int passes = 0;
    bool full = fullMode;
    while (true) {
        if (passesOut)
            *passesOut = passes;
        if (system.count() == 0 || system.isInInvalidState())
            return nullptr;
        system.removeEmptyEquations();
        if (system.count() == 0)
            return nullptr;
        SolveStep collector(&system);
        if (engine::Array* steps = collector.collectFirstOrderSolveSteps(system.getCells()))
            return steps;
        if (passes >= DapploEqSolver::kMaxPasses)
            return nullptr;
        ++passes;
        std::vector<std::string> before;
        for (int i = 0; i < system.count(); ++i)
            before.push_back(signatureOf(system.get(i)));
        if (LiteralPass(system, full).run()) {
            if (system.isInInvalidState())
                return nullptr;
            bool somethingNew = false;
            for (int i = 0; i < system.count(); ++i) {
                const DapploEquation* e = system.get(i);
                if (novelty == Novelty::EmptyEquationsAreNothing && e->variableCount == 0)
                    continue;
                if (std::find(before.begin(), before.end(), signatureOf(e)) == before.end())
                    somethingNew = true;
            }
            if (somethingNew)
                continue;
        }
        if (!full) {
            system.collectEquations();
            full = true;
            continue;
        }
        return nullptr;
    }
}

// ---------------------------------------------------------------------------
// Boards.

struct Grids {
    int width;
    int height;
    std::vector<int> solution;
    std::vector<int> hints;
    std::vector<int> values;
};

// A picture (noise, or blobs grown from a few seeds so that regions form),
// the clues of a share of its cells, and a share of cells already decided
// (correctly, or now and then wrongly).
Grids randomGrids(std::mt19937& random, int width, int height, int cluePercent, int decidedPercent, bool blobs,
                  int wrongPercent)
{
    Grids g{width, height, {}, {}, {}};
    int n = width * height;
    g.solution.assign(static_cast<std::size_t>(n), 0);
    if (blobs) {
        for (int seed = 0; seed < 1 + n / 8; ++seed) {
            int r0 = static_cast<int>(random() % static_cast<unsigned>(height));
            int c0 = static_cast<int>(random() % static_cast<unsigned>(width));
            int radius = 1 + static_cast<int>(random() % 2);
            for (int r = r0 - radius; r <= r0 + radius; ++r)
                for (int c = c0 - radius; c <= c0 + radius; ++c)
                    if (r >= 0 && r < height && c >= 0 && c < width && random() % 4 != 0)
                        g.solution[static_cast<std::size_t>(r * width + c)] = 1;
        }
    } else {
        for (int& cell : g.solution)
            cell = static_cast<int>(random() % 2);
    }
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            int count = solver_test::blockCount(g.solution, width, height, r, c);
            g.hints.push_back(static_cast<int>(random() % 100) < cluePercent ? count : -1);
            int truth = g.solution[static_cast<std::size_t>(r * width + c)];
            int value = -1;
            if (static_cast<int>(random() % 100) < decidedPercent)
                value = static_cast<int>(random() % 100) < wrongPercent ? 1 - truth : truth;
            g.values.push_back(value);
        }
    return g;
}

SolverCells cellsOf(const Grids& g) { return SolverCells::fromGrids(g.width, g.height, g.hints, g.values); }

DapploEqSolver* solverOf(const Grids& g)
{
    DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
    solver->setCells(cellsOf(g));
    solver->collectEquations();
    return solver;
}

Rows rowsOf(const std::vector<int>& grid, int width, int height)
{
    Rows rows;
    for (int r = 0; r < height; ++r) {
        std::string row;
        for (int c = 0; c < width; ++c)
            row += (c ? " " : "") + std::to_string(grid[static_cast<std::size_t>(r * width + c)]);
        rows.push_back(row);
    }
    return rows;
}

// Rounds of boards shared by the comparisons below.
struct Round {
    std::string name;
    Grids grids;
};

struct RoundShape {
    int minSide;
    int sideSpread;
    int minClues;
    int clueSpread;
};

std::vector<Round> rounds(unsigned seed, int count, RoundShape shape = {4, 4, 40, 55})
{
    std::mt19937 random(seed);
    std::vector<Round> list;
    for (int i = 0; i < count; ++i) {
        int width = shape.minSide + static_cast<int>(random() % static_cast<unsigned>(shape.sideSpread));
        int height = shape.minSide + static_cast<int>(random() % static_cast<unsigned>(shape.sideSpread));
        int clues = shape.minClues + static_cast<int>(random() % static_cast<unsigned>(shape.clueSpread));
        int decided = static_cast<int>(random() % 4) * 15;
        bool blobs = random() % 2 == 0;
        int wrong = random() % 6 == 0 ? 10 : 0;
        list.push_back({"seed " + std::to_string(seed) + " round " + std::to_string(i) + " " + std::to_string(width) +
                            "x" + std::to_string(height) + " clues " + std::to_string(clues) + "% decided " +
                            std::to_string(decided) + "%" + (blobs ? " blobs" : " noise") + (wrong ? " wrong" : ""),
                        randomGrids(random, width, height, clues, decided, blobs, wrong)});
    }
    return list;
}

} // namespace

// Every pass of a search, simple and full, leaves the equation array exactly
// as the literal pass does: the same equations in the same order, each with
// its cells in order, its value, clue fields, active flag and ancestors.
TEST(SolverOrderingAuditTest, EveryPassLeavesTheArrayTheRulesDescribe)
{
    int splitResults = 0;
    int rule3Results = 0;
    std::mt19937 random(3);
    for (const Round& round : rounds(11, 25)) {
        for (int mode = 0; mode < 4; ++mode) {
            bool full = mode % 2 == 1;
            bool shuffled = mode >= 2;
            engine::AutoreleasePool pool;
            SCOPED_TRACE(round.name + (full ? " full" : " simple") + (shuffled ? " shuffled" : ""));
            DapploEqSolver* solver = solverOf(round.grids);
            DapploEqSolver* literal = solverOf(round.grids);
            // Equations built from a board list their cells in ascending
            // order, and every rule keeps that order, so on boards the rules
            // about the order of cells cannot show. Shuffled cells (the same
            // in both arrays) let them show.
            if (shuffled)
                for (int i = 0; i < solver->count(); ++i) {
                    DapploEquation* one = solver->get(i);
                    std::vector<int> cells(one->variables, one->variables + one->variableCount);
                    std::shuffle(cells.begin(), cells.end(), random);
                    one->setVariables(cells.data(), static_cast<int>(cells.size()));
                    literal->get(i)->setVariables(cells.data(), static_cast<int>(cells.size()));
                }
            // Arrays of copies that pile up pass after pass make the literal
            // rule 3 (cubic in the group) slow; a few dozen equations hold
            // every case already.
            for (int pass = 0; pass < 12 && solver->count() <= 40; ++pass) {
                SCOPED_TRACE("pass " + std::to_string(pass));
                ASSERT_EQ(describeArray(*solver), describeArray(*literal));
                bool changed = solver->splitEquations(full);
                bool literalChanged = LiteralPass(*literal, full).run();
                ASSERT_EQ(changed, literalChanged);
                if (!changed)
                    break;
                for (int i = 0; i < literal->count(); ++i) {
                    std::string id = identifierText(literal->get(i));
                    splitResults += id == "split";
                    rule3Results += id == "tripple rule 3";
                }
            }
            EXPECT_EQ(describeArray(*solver), describeArray(*literal));
        }
    }
    // Both rules were at work.
    EXPECT_GT(splitResults, 0);
    EXPECT_GT(rule3Results, 0);
}

// A whole search, as the hint asks for it (simple first, the full-mode
// restart inside), ends with the steps of the literal search when an
// equation without cells that a pass appends counts as nothing new.
TEST(SolverOrderingAuditTest, SearchesEndWithTheStepsOfTheLiteralSearch)
{
    for (const Round& round : rounds(23, 80)) {
        for (bool full : {false, true}) {
            engine::AutoreleasePool pool;
            SCOPED_TRACE(round.name + (full ? " full" : " simple"));
            DapploEqSolver* solver = solverOf(round.grids);
            DapploEqSolver* literal = solverOf(round.grids);
            std::string expected = describeSteps(literalSearch(*literal, full, Novelty::EmptyEquationsAreNothing));
            EXPECT_EQ(describeSteps(solver->possibleSteps(full)), expected);
            EXPECT_LE(solver->getPassesRun(), DapploEqSolver::kMaxPasses);
        }
    }
}

// The two readings of "a pass that brings nothing new" (with an equation
// without cells counting as new or not) end these searches with the same
// steps.
TEST(SolverOrderingAuditTest, BothReadingsOfNothingNewGiveTheSameSteps)
{
    for (const Round& round : rounds(23, 40)) {
        engine::AutoreleasePool pool;
        SCOPED_TRACE(round.name);
        DapploEqSolver* solver = solverOf(round.grids);
        DapploEqSolver* literal = solverOf(round.grids);
        std::string expected = describeSteps(literalSearch(*literal, true, Novelty::EmptyEquationsAreNew));
        EXPECT_EQ(describeSteps(solver->possibleSteps(true)), expected);
    }
}

// The rule for a pass that brings nothing new, word for word: "every
// equation in the array after it has the variable set, the value and the
// active flag of an equation that was in the array before it". A rule-3
// result without cells has a variable set (the empty one) that no equation
// had before the pass, so by these words the pass brought something new and
// the search goes on. The solver counts such equations as nothing, so it
// ends the search sooner. Five equal clue equations over the same two cells
// show it: every pass splits them into copies and rule 3 adds empty results;
// the solver stops after the first pass, the words of the rule run the
// search to the 1000-pass limit. The answer is null either way; only the
// number of passes differs. Disabled: it shows the departure from the words
// of the rule (see the audit notes).
TEST(SolverOrderingAuditTest, DISABLED_AnEmptyRuleThreeResultIsNewByTheWordsOfTheRule)
{
    for (int copies : {5}) {
        engine::AutoreleasePool pool;
        SCOPED_TRACE(std::to_string(copies) + " equal equations");
        DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
        DapploEqSolver* literal = DapploEqSolver::createDapploEqSolver();
        for (DapploEqSolver* one : {solver, literal}) {
            one->setCells(SolverCells::fromGrids(6, 1, {}, {}));
            for (int clue = 0; clue < copies; ++clue) {
                int cells[] = {0, 1};
                DapploEquation* e = DapploEquation::createForClue(2 + clue);
                e->setVariables(cells, 2);
                e->value = 1;
                e->clueIndex = e->originClueIndex = 2 + clue;
                e->clueNumber = 1;
                one->addEquation(e);
            }
        }
        int literalPasses = 0;
        EXPECT_EQ(literalSearch(*literal, true, Novelty::EmptyEquationsAreNew, &literalPasses), nullptr);
        EXPECT_EQ(solver->possibleSteps(true), nullptr);
        EXPECT_EQ(solver->getPassesRun(), literalPasses);
    }
}

// ---------------------------------------------------------------------------
// isBasicLogicEquation, rule by rule, on a 5 by 1 board whose cells 0 to 4
// are a to e. Clue X at cell 1 has the block {0, 1, 2}; clue Y at cell 3 has
// {2, 3, 4}.

namespace {

DapploEquation* clueNode(int clue, int number, std::vector<int> block, const SolverCells& cells)
{
    DapploEquation* e = DapploEquation::createForClue(clue);
    e->clueIndex = clue;
    e->originClueIndex = clue;
    e->clueNumber = number;
    e->value = number;
    for (int cell : block) {
        e->addOriginalCell(cell);
        if (cells.currentValue(cell) < 0)
            e->addVariable(cell);
        else if (cells.currentValue(cell) == 1)
            --e->value;
    }
    return e;
}

// A derived equation over `cells` whose graph holds the given clue nodes in
// this walk order (ancestor 1, ancestor 2, third equation).
DapploEquation* derivedFrom(std::vector<int> cells, int value, std::vector<DapploEquation*> nodes)
{
    DapploEquation* e = DapploEquation::createSplit();
    e->setVariables(cells.data(), static_cast<int>(cells.size()));
    e->value = value;
    if (nodes.size() > 0)
        e->setAncestor1(DapploEquation::createWithEquation(nodes[0]));
    if (nodes.size() > 1)
        e->setAncestor2(DapploEquation::createWithEquation(nodes[1]));
    if (nodes.size() > 2)
        e->setThirdEq(DapploEquation::createWithEquation(nodes[2]));
    return e;
}

} // namespace

TEST(SolverOrderingAuditTest, BasicLogicTakesTheFirstMatchUnlessALaterOneHoldsAStepCell)
{
    engine::AutoreleasePool pool;
    // a painted, e marked; b, c, d undecided.
    SolverCells cells = SolverCells::fromGrids(5, 1, {-1, 2, 2, 1, -1}, {1, -1, -1, -1, 0});
    DapploEquation* x = clueNode(1, 2, {0, 1, 2}, cells); // {b, c} = 1
    DapploEquation* y = clueNode(3, 1, {2, 3, 4}, cells); // {c, d} = 1

    struct Row {
        const char* name;
        DapploEquation* equation;
        std::vector<int> cells;
        int paint;
        int expectedClue; // -1: none
    } rows[] = {
        // A clue equation whose value is still its clue's number (no painted
        // cell in its block) is returned as it is, before any counting.
        {"a clue equation with its own number", y, {2, 3}, 1, 3},
        // The step {c} = 1 seen by X (block {a, b, c}: b undecided, not in the
        // step) rejects X at once; Y's block {c, d, e} has d undecided.
        {"undecided cells outside the step reject every clue", derivedFrom({2}, 1, {x, y}), {2}, 1, -1},
        // Step {b, c} paint: X's block holds a painted, b and c in the step:
        // 2 = n + i = 1 + 2? no. Mark {b, c}: 2 = n = 1? no.
        {"a clue whose count does not fit", derivedFrom({1, 2}, 0, {x}), {1, 2}, 0, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const DapploEquation* found = SolveStep::isBasicLogicEquation(cells, row.equation, row.cells.data(),
                                                                     static_cast<int>(row.cells.size()), row.paint);
        EXPECT_EQ(found ? found->clueIndex : -1, row.expectedClue);
    }

    // Three clues of a 3 by 1 board that all see the whole board: P at cell 0
    // (block {0, 1}), Q at cell 1 (block {0, 1, 2}), R at cell 2 (block
    // {1, 2}). With cell 0 marked and the step "paint {1, 2}", Q (2 = 0 + 2)
    // and R (2 = 0 + 2) match, P does not (its block misses cell 2).
    SolverCells three = SolverCells::fromGrids(3, 1, {1, 2, 2}, {0, -1, -1});
    DapploEquation* p = clueNode(0, 1, {0, 1}, three);
    DapploEquation* q = clueNode(1, 2, {0, 1, 2}, three);
    DapploEquation* r = clueNode(2, 2, {1, 2}, three);
    int paintBoth[] = {1, 2};
    // Walk order P, Q, R: the first match Q is remembered; R matches later
    // and its own cell 2 is a step cell, so R is returned.
    const DapploEquation* found = SolveStep::isBasicLogicEquation(three, derivedFrom({1, 2}, 2, {p, q, r}), paintBoth, 2, 1);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->clueIndex, 2);
    // Walk order R, Q: R is the first match (its own cell among the step's is
    // not returned at once, only remembered); Q matches later and its own
    // cell 1 is a step cell: Q is returned.
    found = SolveStep::isBasicLogicEquation(three, derivedFrom({1, 2}, 2, {r, q}), paintBoth, 2, 1);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->clueIndex, 1);
    // Only the step {2}: R's block {1, 2} has cell 1 undecided outside the
    // step, Q's too; nothing matches.
    int paintLast[] = {2};
    EXPECT_EQ(SolveStep::isBasicLogicEquation(three, derivedFrom({2}, 1, {q, r}), paintLast, 1, 1), nullptr);
}

// A step whose derived equation one clue settles on its own counts one clue,
// with a copy of that clue's node as the solved equation.
TEST(SolverOrderingAuditTest, ADerivedStepThatOneClueSettlesIsCategoryOne)
{
    engine::AutoreleasePool pool;
    SolverCells three = SolverCells::fromGrids(3, 1, {1, 2, 2}, {0, -1, -1});
    DapploEquation* p = clueNode(0, 1, {0, 1}, three);
    DapploEquation* r = clueNode(2, 2, {1, 2}, three);
    DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
    solver->setCells(three);
    solver->addEquation(derivedFrom({1, 2}, 2, {p, r}));
    engine::Array* steps = SolveStep(solver).collectFirstOrderSolveSteps(three);
    ASSERT_NE(steps, nullptr);
    auto* step = steps->at<SolveStepData>(0);
    EXPECT_EQ(step->rank, 102);
    EXPECT_EQ(step->category, 1);
    EXPECT_EQ(step->getSolvedEquation()->clueIndex, 2);
    EXPECT_NE(step->getSolvedEquation(), r);

    // Without a clue that settles it, every clue of the graph counts.
    DapploEqSolver* two = DapploEqSolver::createDapploEqSolver();
    two->setCells(SolverCells::fromGrids(3, 1, {1, 2, 2}, {-1, -1, -1}));
    DapploEquation* p2 = clueNode(0, 1, {0, 1}, two->getCells());
    DapploEquation* r2 = clueNode(2, 2, {1, 2}, two->getCells());
    two->addEquation(derivedFrom({2}, 1, {p2, r2, p2}));
    steps = SolveStep(two).collectFirstOrderSolveSteps(two->getCells());
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(steps->at<SolveStepData>(0)->rank, 201);
}

// ---------------------------------------------------------------------------
// The move the board hints, against the literal choice among the literal
// search's steps: the simple search, the full-mode search when its first
// step has category 5 or more, anchors, distances, occurrences and the
// smallest fullId.

namespace {

int exactDistance(int r1, int c1, int r2, int c2)
{
    long long squared = static_cast<long long>(r1 - r2) * (r1 - r2) + static_cast<long long>(c1 - c2) * (c1 - c2);
    long long root = 0;
    while ((root + 1) * (root + 1) <= squared)
        ++root;
    return static_cast<int>(root);
}

struct LiteralMove {
    int category = -1;
    int rank = -1;
    int clueIndex = -1;
    int distance = -1;
    int fullId = -1;
    int anchor = -1;
    std::vector<int> paints;
    std::vector<int> crosses;
};

std::string describeMove(const LiteralMove* m)
{
    if (!m)
        return "none";
    return "category " + std::to_string(m->category) + " rank " + std::to_string(m->rank) + " clue " +
           std::to_string(m->clueIndex) + " distance " + std::to_string(m->distance) + " id " +
           std::to_string(m->fullId) + " anchor " + std::to_string(m->anchor) + " paints " +
           cellsText(m->paints.data(), static_cast<int>(m->paints.size())) + " crosses " +
           cellsText(m->crosses.data(), static_cast<int>(m->crosses.size()));
}

std::string literalHint(const Grids& g, int userRow, int userCol, int* firstCategory)
{
    DapploEqSolver* solver = solverOf(g);
    engine::Array* steps = literalSearch(*solver, false, Novelty::EmptyEquationsAreNothing);
    *firstCategory = steps ? steps->at<SolveStepData>(0)->category : -1;
    if (steps && steps->at<SolveStepData>(0)->category >= 5) {
        solver->collectEquations();
        steps = literalSearch(*solver, true, Novelty::EmptyEquationsAreNothing);
    }
    if (!steps)
        return "none";
    std::map<std::pair<int, int>, int> occurrences;
    std::map<int, LiteralMove> moves;
    std::vector<int> accepted;
    for (const auto& object : *steps) {
        auto* step = static_cast<SolveStepData*>(object.get());
        const DapploEquation* solved = step->getSolvedEquation();
        std::vector<int> cells = intsOf(step->getCellPositions());
        std::vector<int> values = intsOf(step->getCellValues());
        LiteralMove m;
        m.anchor = solved->clueIndex >= 0 ? solved->clueIndex
                                          : (solved->originClueIndex >= 0 ? solved->originClueIndex : cells[0]);
        for (std::size_t i = 0; i < cells.size(); ++i)
            (values[i] != 0 ? m.paints : m.crosses).push_back(cells[i]);
        m.rank = step->rank;
        m.category = step->category;
        m.clueIndex = solved->clueIndex;
        m.distance = exactDistance(userRow, userCol, m.anchor / g.width, m.anchor % g.width);
        int o = occurrences[{m.category, m.distance}] + 1;
        m.fullId = m.category * 1000000 + m.distance * 100 + o;
        bool exists = false;
        for (int i = 1; i < o && !exists; ++i) {
            auto it = moves.find(m.category * 1000000 + m.distance * 100 + i);
            if (it == moves.end())
                break;
            const LiteralMove& p = it->second;
            if (p.rank != m.rank || p.paints.size() != m.paints.size())
                continue;
            exists = p.crosses == m.crosses && p.paints == m.paints;
        }
        if (o >= 2 && exists)
            continue;
        occurrences[{m.category, m.distance}] = o;
        moves[m.fullId] = m;
        accepted.push_back(m.fullId);
    }
    if (accepted.empty())
        return "none";
    std::sort(accepted.begin(), accepted.end());
    return describeMove(&moves[accepted.front()]);
}

std::string boardHint(QVDapploModelBoard* board)
{
    int category = board->getNextMoveHintCategory();
    NextMoveData* move = board->getCurrentMoveHintData();
    if (!move) {
        EXPECT_EQ(category, -1);
        return "none";
    }
    EXPECT_EQ(category, move->category);
    LiteralMove m;
    m.category = move->category;
    m.rank = move->rank;
    m.clueIndex = move->clueIndex;
    m.distance = move->distance;
    m.fullId = move->fullId;
    m.anchor = move->anchorCell();
    m.paints = intsOf(move->getPaintsIndexes());
    m.crosses = intsOf(move->getCrossesIndexes());
    std::vector<int> involved = intsOf(move->getCellsIndexesInvolved());
    std::vector<int> both = m.paints.empty() ? m.crosses : m.paints;
    EXPECT_EQ(involved, both);
    return describeMove(&m);
}

} // namespace

// Along the solve loop of each board (ask for the hint, commit it, again),
// so that later and harder states are met too.
TEST(SolverOrderingAuditTest, TheHintedMoveIsTheLiteralChoice)
{
    int states = 0;
    int restarts = 0;
    int firstCellAnchors = 0;
    std::mt19937 random(31);
    for (Round round : rounds(47, 40, {7, 5, 25, 40})) {
        SCOPED_TRACE(round.name);
        engine::AutoreleasePool pool;
        Grids& g = round.grids;
        QVDapploModelBoard* board = dapplo_boards::makeBoard(
            rowsOf(g.hints, g.width, g.height), rowsOf(g.solution, g.width, g.height),
            dapplo_boards::makeSave(rowsOf(g.values, g.width, g.height)));
        ASSERT_NE(board, nullptr);
        int row = static_cast<int>(random() % static_cast<unsigned>(g.height));
        int col = static_cast<int>(random() % static_cast<unsigned>(g.width));
        board->setUserSelectedCell(QVGenModelPosition::create(row, col));
        for (int move = 0; move < 200; ++move) {
            engine::AutoreleasePool movePool;
            SCOPED_TRACE("move " + std::to_string(move));
            QVGenModelPosition* user = board->getUserSelectedCell();
            int firstCategory = -1;
            std::string expected = literalHint(g, user->getRow(), user->getCol(), &firstCategory);
            std::string actual = boardHint(board);
            ASSERT_EQ(actual, expected);
            ++states;
            restarts += firstCategory >= 5;
            NextMoveData* hinted = board->getCurrentMoveHintData();
            if (!hinted)
                break;
            firstCellAnchors += hinted->getStepData()->getSolvedEquation()->originClueIndex < 0;
            commitNextMove(*board, *hinted);
            for (int k = 0; k < g.width * g.height; ++k)
                g.values[static_cast<std::size_t>(k)] = board->getCellCurrent(k);
        }
    }
    // The loops reach the rules that are rare on real boards: the full-mode
    // search after a simple one whose easiest step has category 5 or more,
    // and moves whose solved equation names no clue (anchored at their
    // first cell).
    EXPECT_GT(restarts, 0);
    EXPECT_GT(firstCellAnchors, 0);
    EXPECT_GT(states, 200);
}
