#pragma once

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "family/solver/EqSystem.h"
#include "family/solver/EquationIntersection.h"
#include "family/solver/EquationReduction.h"
#include "family/solver/SolveStep.h"
#include "family/solver/SolverWorkspace.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Turns a board into clue equations and searches, pass by pass, for the
// next moves a person could make: equations that already decide their cells
// (first-order steps); failing those, new equations from overlapping pairs
// (the split rule) and, in full mode, from three equations at once (rule 3),
// which replace the equations used. One solver serves one hint request and
// never changes the board.
//
// Its scratch tables are in a workspace (SolverWorkspace): the caller's,
// when it gives one, else the solver's own. A workspace serves one search
// at a time.
//
// The order of everything (the equation array, the reference lists, the
// neighbours, the reductions) decides which move is found first, so every
// loop below keeps the order of the rules exactly. The speed comes from
// tables built once per pass (reference lists, neighbourhood bit masks),
// none of which changes a result.
class DapploEqSolver : public EqSystem {
public:
    // A search never runs more than this many passes (the full-mode restart
    // included); past it the search answers null.
    static constexpr int kMaxPasses = 1000;

    // Autoreleased, with no equations; set the board (or the cells) first.
    static DapploEqSolver* createDapploEqSolver();
    ~DapploEqSolver() override;

    // The tables the passes work in; the caller keeps `workspace` alive
    // while the solver searches. Null: the solver's own, made on first use.
    void setWorkspace(SolverWorkspace* workspace);

    // Column first.
    bool isInFrame(int column, int row) const;
    // Fills a fresh equation from the clue at `clueCell`.
    void buildEquationForNonHiddenPoint(DapploEquation* equation, int clueCell) const;
    // The same from cells held elsewhere.
    static void buildClueEquation(const SolverCells& cells, DapploEquation* equation, int clueCell);
    // Rereads the board and replaces the equations by one per clue whose
    // block still has undecided cells, in cell order.
    void collectEquations();
    // The two halves of collectEquations: reading the board (when one is
    // set) into getCells, and the clue equations of the cells as read.
    void readBoardCells();
    void collectClueEquations();
    // The clue equations of the clues inside rows top..bottom and columns
    // left..right only, in cell order.
    void collectClueEquationsIn(int top, int left, int bottom, int right);
    // Appends the clue equations of these clues, in the order given (those
    // whose block has undecided cells): given the clues with undecided
    // cells in cell order, the equations collectClueEquations makes.
    void addClueEquationsOf(const std::vector<int>& clues);
    // The clue equations of the clues at a Chebyshev distance from `inner`
    // to `outer` from (row, column), in cell order.
    void collectClueEquationsAround(int row, int column, int inner, int outer);
    // One search; autoreleased array of SolveStepData, all of the lowest
    // category found, or null (no steps, a contradiction, or a search that
    // stopped, see the termination rule in the source).
    engine::Array* possibleSteps(bool fullMode);
    // The same search with its steps left in plain form (getStepRecords);
    // false where possibleSteps answers null.
    bool searchSteps(bool fullMode);
    // The steps of the last search, valid until the equations change.
    const std::vector<SolveStepRecord>& getStepRecords() const { return stepRecords_; }
    bool isInInvalidState() const;
    // One pass of derivations; true when a deduction was accepted and applied.
    bool splitEquations(bool fullMode);
    // Autoreleased: every cell index to the array of active equations that
    // have it as a variable, in array order (for inspection; the passes use
    // a flat form of the same lists).
    engine::IntDictionary* createEqPtRefMap() const;
    // Split-rule deductions of `e` against its neighbours, appended to the
    // current pass's reductions. Only valid inside a pass, or after
    // beginPassForTesting.
    bool addReductions(DapploEquation* e);
    // At most one rule-3 deduction around `e`, appended the same way.
    bool addTrippleReductions(DapploEquation* e);
    // Autoreleased; null when the bounds of the pair contradict.
    EquationIntersection* makeIntersections(DapploEquation* e, DapploEquation* f) const;
    // Autoreleased array of the intersections of every ordered pair of
    // distinct positions of `equations`.
    engine::Array* collectGrandIntersections(engine::Array* equations) const;
    bool checkIntersectionToEquation(DapploEquation* g, const EquationIntersection* intersection);
    bool createRule3Reduction(DapploEquation* g, DapploEquation* e, DapploEquation* f, int value, const int* cells,
                              int cellCount);
    // Whether a reduction is worth keeping: its reduced equation decides
    // its cells, or leaves one of the equations it came from deciding the
    // rest of theirs.
    bool filterReduction(const EquationReduction* reduction) const;
    static bool isTrivialAfterReduction(const DapploEquation* x, const DapploEquation* s);
    // The same two tests on a reduced equation not yet made, given by its
    // value and its number of variables (the split pass asks before it
    // allocates anything).
    static bool filterReduction(const DapploEquation* a, const DapploEquation* b, int value, int variableCount)
    {
        return value == 0 || value == variableCount || (a && isTrivialAfterReduction(a, value, variableCount)) ||
               (b && isTrivialAfterReduction(b, value, variableCount));
    }
    static bool isTrivialAfterReduction(const DapploEquation* x, int value, int variableCount)
    {
        return x->value == value || x->variableCount - variableCount == x->value - value;
    }

    // The reductions of the current (or last) pass, autoreleased.
    engine::Array* getReductions() const;
    // Builds the pass tables for the current equations and empties the
    // reductions, as the first step of splitEquations does.
    void beginPassForTesting() { beginPass(); }
    // Makes rule 3 take the record path (EquationIntersection objects and
    // checkIntersectionToEquation) for every group, as the tests that hold
    // the fast path to it do.
    void setRecordPathForTesting(bool on) { recordPath_ = on; }
    // Whether a search's full-mode pass whose rule 3 can only give
    // equations without cells runs without it (see splitEquations; by
    // default it does), for the tests that hold it to the passes with.
    void setPassesOverRuleThreeForTesting(bool on) { passesOverRuleThree_ = on; }
    // Passes run by the last possibleSteps chain.
    int getPassesRun() const { return passesRun_; }
    // After a simple-mode search: whether it restarted in full mode (a
    // pass found nothing new), so that its steps, if any, are full mode's.
    bool restartedInFullMode() const { return fullPhase_.valid; }
    // Whether a simple-mode search restarts in full mode where its passes
    // find nothing new (by default it does); without, it ends there,
    // answering null, for a caller that would not use what the restart
    // finds.
    void setRestartsInFullMode(bool restarts) { restartsInFullMode_ = restarts; }
    // Whether a simple-mode search, where its passes find nothing new, first
    // tries to show that a full-mode search from the equations it began with
    // would find nothing either (see searchSteps), and ends there, answering
    // null, when it does: its restart's answer, when it began on the clue
    // equations of its cells. Off by default, as a search that ends so
    // leaves the array of its simple phase, not the restart's; a hint
    // request reads only the steps.
    void setProvesFullPhase(bool proves) { provesFullPhase_ = proves; }
    // After a search: whether it ended so.
    bool fullPhaseProvedEmpty() const { return fullPhaseProvedEmpty_; }
    // After a search: whether its simple-mode phase ended on a pass that
    // found nothing new (where the restart begins), and so without steps,
    // a contradiction or the pass limit.
    bool simplePhaseEnded() const { return simplePhaseEnded_; }
    // After a search: whether its last pass accepted nothing, so that the
    // array stood as it was and any further pass would do the same.
    bool lastPassChangedNothing() const { return !lastPassAccepted_; }
    // Runs simple-mode passes on the equations as they are, as a search
    // would, for equations known never to give a step or a contradiction:
    // `passes` of them, or up to one that accepts nothing. Whether the pass
    // numbered `passes` found something new (false where one before it, or
    // it, accepted nothing).
    bool passFindsSomethingNew(int passes);
    // Equations the passes of the last possibleSteps chain went through (a
    // measure of its work that no clock disturbs).
    long long getEquationsVisited() const { return equationsVisited_; }

private:
    struct Reduction {
        DapploEquation* a;
        DapploEquation* b;
        engine::RefPtr<DapploEquation> reduced;
    };

    DapploEqSolver() = default;
    // The workspace's pass tables, looked up once (the inner loops ask for
    // them at every step).
    PassTables& tables() const { return passTables_ ? *passTables_ : findTables(); }
    PassTables& findTables() const;
    // The clues of the rectangle but those of the hole rectangle.
    void collectClueEquationsAround(int top, int left, int bottom, int right, int holeTop, int holeLeft,
                                    int holeBottom, int holeRight);
    void beginPass();
    // The walks and the application of one pass, its tables begun.
    bool runPass(bool fullMode);
    bool ruleThreeMayGiveCells();
    // The pass's classes of active equations by content, and the classes
    // holding each cell (see PassTables).
    void buildContentClasses();
    // The range of the pass's split tests for e's content (see the source).
    std::pair<int, int> splitTestsOf(const DapploEquation& e, int ownClass);
    // Whether an equation like the one described (a reduced equation whose
    // first ancestor is a copy of `ancestor1` and which has a second one) is
    // already the reduced equation of a reduction of this pass.
    bool isDuplicateReduction(int value, const int* cells, int cellCount, const DapploEquation* ancestor1);
    // Whether a candidate with this first ancestor (by slot), value and
    // subset of the ancestor's variables was already met in this pass.
    bool isKnownCandidate(int slot, int value, unsigned variableMask) const;
    void markCandidate(int slot, int value, unsigned variableMask);
    bool hasPair(const DapploEquation* a, const DapploEquation* b) const;
    void addPair(const DapploEquation* a, const DapploEquation* b);
    bool isNewAfterPass(std::size_t firstAppended) const;
    // Whether rule 3 forces no cell in any of the arrays the passes of the
    // simple-mode phase started on (see searchSteps).
    bool fullPhaseFindsNothing();
    // The recorded simple-mode pass array (see PassTables::SimplePassArrays)
    // the equations stand as: the same objects in order, or the first one's
    // clue equations alike on the same cells; -1 for none.
    int simplePassOf() const;

    void recordReduction(DapploEquation* a, DapploEquation* b, DapploEquation* reduced);
    // The hash of e's first-ancestor chain as DapploEquation::equals
    // compares it.
    std::uint64_t chainHash(const DapploEquation* e) const;

    std::vector<SolveStepRecord> stepRecords_;
    std::vector<Reduction> reductions_;
    std::vector<Reduction> keptReductions_;
    // The workspace searched in, and the solver's own when the caller gave
    // none (made by the first pass, so a const lookup may make it).
    mutable SolverWorkspace* workspace_ = nullptr;
    mutable std::unique_ptr<SolverWorkspace> ownWorkspace_;
    mutable PassTables* passTables_ = nullptr;
    // The full-mode phase of the last search, when it was a simple-mode
    // search's restart: the board it read, the clue equations it began
    // with, the array and steps it left, its passes and work.
    struct FullPhase {
        bool valid = false;
        bool found = false;
        SolverCells cells;
        std::vector<engine::RefPtr<DapploEquation>> start;
        std::vector<engine::RefPtr<DapploEquation>> end;
        std::vector<SolveStepRecord> steps;
        int passes = 0;
        long long visited = 0;
    };
    // Takes the full-mode phase as this full-mode search's result when it
    // would be the same search.
    bool reusesFullPhase();
    FullPhase fullPhase_;
    int passesRun_ = 0;
    long long equationsVisited_ = 0;
    bool recordPath_ = false;
    bool passesOverRuleThree_ = true;
    bool restartsInFullMode_ = true;
    bool provesFullPhase_ = false;
    bool fullPhaseProvedEmpty_ = false;
    bool simplePhaseEnded_ = false;
    bool lastPassAccepted_ = false;
    // Whether a search is running, and the period for which the chain
    // hashes kept on the equations hold (see chainHash).
    bool inSearch_ = false;
    std::uint64_t chainStamp_ = 0;
    bool lastPassBroughtSomethingNew_ = true;
};
