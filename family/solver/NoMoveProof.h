#pragma once

#include "engine/base/RefPtr.h"
#include "family/solver/SolverCells.h"
#include "family/solver/SolverWorkspace.h"

#include <cstddef>
#include <vector>

class DapploEqSolver;
class DapploEquation;

// A cheap proof that the hint search, started on the clue equations of these
// cells, answers null, so that a stuck board need not run its passes.
//
// Every equation the search ever holds is a clue equation or was derived,
// by the split rule or by rule 3, from equations it held before; what a
// rule derives depends only on the contents of its equations (their
// variable sets and values), and removing equations only takes away what
// the search can reach. So the closure of the distinct clue contents under
// both rules, with nothing ever removed, holds every content the search can
// meet, in either mode and through its restart. Rule-3 results are never
// used again by the search (they are inactive), so the closure is the split
// rule's, and rule 3 is then tried once on every triple of it. When no
// content of the closure decides its cells (has variables, and a value of 0
// or of all of them), the search never finds a step, and its answer is null.
//
// The proof gives up (answers false) as soon as it meets a content that
// decides its cells, or when the closure grows past a bound; the search is
// run then, so a false answer costs time only, never a different hint.
class NoMoveProof {
public:
    // The proof's tables are kept in `workspace`.
    static bool provesNoMove(const SolverCells& cells, SolverWorkspace& workspace);
    // The same, given the clues of `cells` whose block has undecided cells,
    // in cell order (as a caller that keeps them has them), so that the
    // proof's cost follows those clues and not the board.
    static bool provesNoMove(const SolverCells& cells, const std::vector<int>& openClues, SolverWorkspace& workspace);

    // The proof by parts. The clue equations fall into components, linked
    // by shared undecided cells; contents of two components never meet
    // (every content derived from others has cells of theirs), so the
    // closure is the union of the components' closures, and the proof holds
    // for each component whose closure (with rule 3 on it) forces nothing:
    // the search never finds a step or a contradiction among the equations
    // of that component, in any pass. `forced` gets the clues of
    // `openClues` (same order) in the other components; it is empty when
    // the proof holds for all (provesNoMove's true), and all of them where
    // provesNoMove would give up for a reason other than something forced.
    static void forcedClues(const SolverCells& cells, const std::vector<int>& openClues, SolverWorkspace& workspace,
                            std::vector<int>& forced);

    // The end of a stuck board's search by parts. `part` is the simple-mode
    // search of the clues `forced` gives alone (fewer than `openClues`, in
    // the same order), made with setProvesFullPhase and without its restart,
    // ended without steps. What the whole search of `openClues` comes to
    // (see the source): null (NoMove); the steps of the full-mode search of
    // `forced` alone, where that ends on steps within the pass limit less
    // the part's passes (FullSearchOfPart); or the whole search must tell.
    enum class PartEnd { Unknown, NoMove, FullSearchOfPart };
    static PartEnd wholeSearchAfterPart(const DapploEqSolver& part, const std::vector<int>& openClues,
                                        const std::vector<int>& forced, SolverWorkspace& workspace);

    // Rule 3 alone on the equations of one array: true when no triple of
    // their contents (tried as the closure's are, so every triple the
    // search could take among equations with these contents, copies
    // included) forces any cell. False too when one of them decides its
    // cells, contradicts or does not lie in one 3 by 3 block: no proof then.
    // With `followsLast`, for a caller that proves arrays which differ a
    // little, one after the other: the last call's equations held, and only
    // contents meeting one new since are tried again (the others meet no
    // more contents than there); neighbourhoods found forcing nothing before
    // count as known.
    static bool ruleThreeForcesNothing(const SolverCells& cells, const engine::RefPtr<DapploEquation>* equations,
                                       std::size_t count, SolverWorkspace& workspace, bool followsLast);
};
