// The assistant's part of the Dapplo board: the next move and its category.

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "family/model/QVDapploModelBoard.h"
#include "family/model/ClueStepFacts.h"
#include "family/model/MoveChoice.h"
#include "family/solver/CellsMirror.h"
#include "family/solver/ClueStepScan.h"
#include "family/solver/DapploEqSolver.h"
#include "family/solver/DapploEquation.h"
#include "family/solver/NextMoveData.h"
#include "family/solver/NoMoveProof.h"
#include "family/solver/SolveStep.h"
#include "family/solver/SolveStepData.h"
#include "family/solver/SolverWorkspace.h"
#include "family/solver/SplitReach.h"
#include "generic/model/QVGenModelPosition.h"

#include <algorithm>
#include <vector>

NextMoveData* QVDapploModelBoard::getCurrentMoveHintData() const
{
    return static_cast<NextMoveData*>(currentMoveHintData_.get());
}

void QVDapploModelBoard::setCurrentMoveHintData(NextMoveData* data)
{
    if (currentMoveHintData_.get() == data)
        return;
    currentMoveHintData_ = data;
}

int QVDapploModelBoard::getNextMoveHintCategory()
{
    NextMoveData* move = findoutNextMoves();
    setCurrentMoveHintData(move);
    NextMoveData* stored = getCurrentMoveHintData();
    return stored ? stored->category : -1;
}

namespace {

bool sameCells(const engine::Array* a, const engine::Array* b)
{
    if (a->count() != b->count())
        return false;
    for (int i = 0; i < a->count(); ++i) {
        auto* x = a->at<engine::Integer>(i);
        auto* y = b->at<engine::Integer>(i);
        if (!x || !y || x->getValue() != y->getValue())
            return false;
    }
    return true;
}

} // namespace

bool QVDapploModelBoard::isMoveExists(NextMoveData* move, int occurrence, engine::IntDictionary* movesById)
{
    if (!move || !movesById)
        return false;
    for (int i = 1; i < occurrence; ++i) {
        auto* previous = movesById->objectForKeyAs<NextMoveData>(moveFullId(move->distance, move->category, move->rank, i));
        if (!previous)
            return false;
        if (previous->rank != move->rank ||
            previous->getPaintsIndexes()->count() != move->getPaintsIndexes()->count())
            continue;
        if (previous->getCrossesIndexes()->count() == move->getCrossesIndexes()->count() &&
            sameCells(previous->getPaintsIndexes(), move->getPaintsIndexes()) &&
            sameCells(previous->getCrossesIndexes(), move->getCrossesIndexes()))
            return true;
    }
    return false;
}

// The choice among the steps is made on plain records (see MoveChoice): only
// the chosen move becomes objects.
namespace {

int anchorOf(const SolveStepRecord& step)
{
    if (step.solved->clueIndex >= 0)
        return step.solved->clueIndex;
    if (step.solved->originClueIndex >= 0)
        return step.solved->originClueIndex;
    return step.cell(0);
}

// The move of a chosen step, as the rules build it: the step's cells as
// paints or crosses, and its numbers.
NextMoveData* makeMove(const SolveStepRecord& chosen, int distance, int fullId)
{
    SolveStepData* step = SolveStep::makeStepData(chosen);
    NextMoveData* move = NextMoveData::create();
    move->setStepData(step);
    engine::Array* cells = step->getCellPositions();
    for (int i = 0; i < cells->count(); ++i) {
        engine::Ref* cell = cells->objectAtIndex(i);
        if (chosen.paint != 0)
            move->getPaintsIndexes()->addObject(cell);
        else
            move->getCrossesIndexes()->addObject(cell);
        move->getCellsIndexesInvolved()->addObject(cell);
    }
    move->rank = step->rank;
    move->category = step->category;
    DapploEquation* solved = step->getSolvedEquation();
    move->clueIndex = solved ? solved->clueIndex : -1;
    move->distance = distance;
    move->fullId = fullId;
    return move;
}

struct UserCell {
    int row = 0;
    int col = 0;
};

int distanceTo(const UserCell& user, int anchor, int width)
{
    int anchorRow = width > 0 && anchor >= 0 ? anchor / width : 0;
    int anchorCol = width > 0 && anchor >= 0 ? anchor % width : 0;
    return QVDapploModelBoard::cellsDistance(user.row, user.col, anchorRow, anchorCol);
}

// The first of the step clues (in index order) at the smallest distance.
int nearestOfList(const std::vector<int>& stepClues, const UserCell& user, int width)
{
    // The truncated distance never falls as the exact square grows, so a
    // step whose square reaches (best + 1)^2 is farther than the best one
    // and needs no square root.
    // The steps come in index order, so their rows follow without a
    // division.
    std::size_t best = 0;
    int bestDistance = distanceTo(user, stepClues[0], width);
    long long beyondBest = (static_cast<long long>(bestDistance) + 1) * (bestDistance + 1);
    int row = 0;
    int rowStart = 0;
    for (std::size_t index = 1; index < stepClues.size(); ++index) {
        int cell = stepClues[index];
        while (cell >= rowStart + width) {
            ++row;
            rowStart += width;
        }
        long long dr = static_cast<long long>(row) - user.row;
        long long dc = static_cast<long long>(cell - rowStart) - user.col;
        if (dr * dr + dc * dc >= beyondBest)
            continue;
        int distance = distanceTo(user, cell, width);
        if (distance < bestDistance) {
            best = index;
            bestDistance = distance;
            beyondBest = (static_cast<long long>(bestDistance) + 1) * (bestDistance + 1);
        }
    }
    return stepClues[best];
}

// The hint when the first search ends on clue equations alone (see
// ClueStepScan): every step is a clue equation of category 1 anchored at its
// clue, so, where move_choice::nearestInRange holds, the rules pick the first
// one at the smallest distance, `clueCell`. Only that one becomes an equation object:
// the one the solver would have built for its clue, the step's own proof
// (one clue and the decided cells settle it), of rank cells + 100.
NextMoveData* clueStepMove(const SolverCells& cells, int clueCell, const UserCell& user)
{
    int distance = distanceTo(user, clueCell, cells.width);
    DapploEquation* equation = DapploEquation::createForClue(clueCell);
    DapploEqSolver::buildClueEquation(cells, equation, clueCell);
    int cellCount = std::min(equation->variableCount, DapploEquation::kMaxVariables);
    SolveStepRecord record{equation, equation, equation->value != 0 ? 1 : 0, cellCount + 100, 0};
    record.category = record.rank / 100;
    int fullId = QVDapploModelBoard::moveFullId(distance, record.category, record.rank, 1);
    return makeMove(record, distance, fullId);
}

// The hint of a board on which no clue equation decides its cells (and none
// is contradicted), from the clues around the selected cell only, when
// that is the whole search's answer; null when it cannot tell.
//
// On such a board the search's first pass splits pairs of clue equations,
// and when that gives steps the search ends there: every step is a part of
// a pair, all of category 2 (no single clue settles one: that clue's own
// equation would decide its cells), none contradicts (a split only happens
// where the bounds meet, and its parts keep values within their counts),
// and the hint is the first at the smallest distance. What the pass
// derives from a pair depends on the clues within a few cells of it only
// (its neighbours, and the pairs and duplicates of theirs met before it),
// in the same order whatever lies farther: the clues within kWindowMargin
// of its two clues. A step whose distance is at most R comes from a pair
// whose split gives a step (SplitReach) with both clues within R + 3 of
// the selected cell (rows and columns: a part's cells and its anchor are
// within a cell of one of its pair's clues, and those within two cells of
// each other). So the pass is run on the clues within kWindowMargin of the
// clues of such pairs within R + 3: its steps up to R are the whole pass's
// steps up to R, in the whole pass's order, and one of them at most R away
// is the whole pass's nearest, and the first of its distance in its order.
// Otherwise R grows (to that step's distance, or doubles when the pass
// found none), and once R + 3 holds the whole board the pass has every
// step of the whole pass. Any R will do, so the first is the smallest that
// holds both clues of the nearest such pair, plus one for the distance of
// its parts: a smaller one finds no step. When the board has no such pair
// no pass is run.
constexpr int kWindowMargin = 8;

// `pairRing`: SplitReach::nearestPairRing of the selected cell.
NextMoveData* windowedMove(const ClueStepFacts& facts, const UserCell& user, int pairRing, SolverWorkspace& workspace)
{
    const SolverCells& cells = facts.cells();
    // The whole pass gives at most 36 steps a cell (three parts of each of
    // the twelve pairs a clue can be the first of), all of category 2; past
    // that many its nearest step might not be the rules' choice.
    if (!move_choice::nearestInRange(2, 36LL * cells.count(), user.row, user.col, cells.width, cells.height))
        return nullptr;
    if (pairRing < 0)
        return nullptr;
    // No step lies nearer than pairRing - 3 (Chebyshev). What the pass
    // derives for those steps reads the clues from 3 + kWindowMargin nearer
    // still, so the clues nearer than that (two more to spare) need not be
    // looked at.
    int inner = std::max(0, pairRing - 3 - 3 - kWindowMargin - 2);
    std::vector<int> clues;
    // The passes' solvers are lent the workspace's copy of the cells.
    CellsMirror& lent = workspace.searchCells();
    lent.sync(cells, facts.changes(), [](int) {});
    for (int radius = std::max(pairRing + 1, 1);;) {
        int pairReach = radius + 3;
        int reach = pairReach + kWindowMargin;
        bool whole = user.row - pairReach <= 0 && user.col - pairReach <= 0 &&
                     user.row + pairReach >= cells.height - 1 && user.col + pairReach >= cells.width - 1;
        // The clue equations of the square that holds those clues, but
        // those of the hole, and of them those near the pairs. No clue of
        // such a pair lies nearer than pairRing - 2: its partner is within
        // two cells.
        facts.collectOpenCluesAround(user.row, user.col, inner, reach, clues);
        SplitReach::keepCluesNearPairs(cells, user.row, user.col, std::max(0, pairRing - 2), pairReach, kWindowMargin,
                                       workspace, clues, facts.changes());
        DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
        solver->setWorkspace(&workspace);
        solver->setCells(lent.lend());
        solver->addClueEquationsOf(clues);
        std::vector<SolveStepRecord> steps;
        bool found = solver->count() > 0 && solver->splitEquations(false) &&
                     SolveStep(solver).collectFirstOrderStepRecords(cells, steps);
        lent.giveBack(solver->takeCells());
        if (!found) {
            if (whole)
                return nullptr;
            radius *= 2;
            continue;
        }
        std::vector<int> distances;
        distances.reserve(steps.size());
        for (const SolveStepRecord& step : steps)
            distances.push_back(distanceTo(user, anchorOf(step), cells.width));
        // The nearest step is the choice of the rules here, and so the one
        // the whole pass would give.
        if (steps.front().category != 2 || !move_choice::nearestIsTheRulesChoice(steps, distances))
            return nullptr;
        move_choice::Choice choice = move_choice::choose(steps, distances);
        if (!whole && distances[choice.step] > radius) {
            // When that step is one of the whole pass's (it lies within the
            // radius by rows and columns), the nearest step is no farther
            // than it, and so within a square of its distance.
            radius = std::max(distances[choice.step], radius + 1);
            continue;
        }
        return makeMove(steps[choice.step], distances[choice.step], choice.fullId);
    }
}

// The hint among the steps of a search, by the rules.
NextMoveData* moveOfSteps(const std::vector<SolveStepRecord>& steps, const UserCell& user, int width)
{
    std::vector<int> distances;
    distances.reserve(steps.size());
    for (const SolveStepRecord& step : steps)
        distances.push_back(distanceTo(user, anchorOf(step), width));
    move_choice::Choice choice = move_choice::choose(steps, distances);
    if (!choice.found)
        return nullptr;
    return makeMove(steps[choice.step], distances[choice.step], choice.fullId);
}

// The answer kept for a repeated request, and the copy handed out: the
// caller owns its move and may change it.
NextMoveData* copyOf(const NextMoveData* move)
{
    if (!move)
        return nullptr;
    NextMoveData* copy = NextMoveData::create();
    copy->setPaintsIndexes(engine::Array::createWithArray(move->getPaintsIndexes()));
    copy->setCrossesIndexes(engine::Array::createWithArray(move->getCrossesIndexes()));
    copy->setCellsIndexesInvolved(engine::Array::createWithArray(move->getCellsIndexesInvolved()));
    copy->setStepData(move->getStepData());
    copy->clueIndex = move->clueIndex;
    copy->rank = move->rank;
    copy->category = move->category;
    copy->distance = move->distance;
    copy->fullId = move->fullId;
    return copy;
}

} // namespace

ClueStepFacts& QVDapploModelBoard::clueStepFacts()
{
    if (!clueStepFacts_)
        clueStepFacts_ = std::make_unique<ClueStepFacts>();
    return *clueStepFacts_;
}

SolverWorkspace& QVDapploModelBoard::solverWorkspace()
{
    if (!solverWorkspace_)
        solverWorkspace_ = std::make_unique<SolverWorkspace>();
    return *solverWorkspace_;
}

void QVDapploModelBoard::setCellCurrentObject(int index, engine::Ref* value, bool record, QVGenObjectXml* payload)
{
    // An observer of the change may drop the last reference to the board.
    engine::RefPtr<QVDapploModelBoard> keep(this);
    ClueStepFacts& facts = clueStepFacts();
    facts.writeBegins(index);
    QVGenModelBoard::setCellCurrentObject(index, value, record, payload);
    facts.writeEnded(*this, index);
}

void QVDapploModelBoard::clear()
{
    clueStepFacts().markStale();
    QVGenModelBoard::clear();
}

void QVDapploModelBoard::solve()
{
    clueStepFacts().markStale();
    QVGenModelBoard::solve();
}

void QVDapploModelBoard::forgetLastHintAnswer() { lastAnswer_ = LastAnswer{}; }

NextMoveData* QVDapploModelBoard::findoutNextMoves()
{
    UserCell user;
    if (QVGenModelPosition* selected = getUserSelectedCell()) {
        user.row = selected->getRow();
        user.col = selected->getCol();
    }

    // The facts kept about the board stand for a scan of it; the answer
    // kept from the last request stands for the whole computation while
    // neither the cells nor the selected cell changed since.
    ClueStepFacts& facts = clueStepFacts();
    bool plain = facts.sync(*this);
    if (plain && lastAnswer_.valid && lastAnswer_.generation == facts.generation() && lastAnswer_.row == user.row &&
        lastAnswer_.column == user.col)
        return copyOf(static_cast<NextMoveData*>(lastAnswer_.move.get()));
    NextMoveData* move = plain ? findoutNextMovesFrom(facts, user.row, user.col)
                             : findoutNextMovesByScan(user.row, user.col);
    lastAnswer_.valid = plain;
    if (plain) {
        lastAnswer_.generation = facts.generation();
        lastAnswer_.row = user.row;
        lastAnswer_.column = user.col;
        lastAnswer_.move = copyOf(move);
    }
    return move;
}

NextMoveData* QVDapploModelBoard::findoutNextMovesFrom(const ClueStepFacts& facts, int row, int column)
{
    UserCell user{row, column};
    int width = getColsCount();
    // The clues with undecided cells, when the facts were asked for them.
    std::vector<int> openClues;
    const std::vector<int>* clues = nullptr;
    switch (facts.outcome()) {
    case ClueStepFacts::Outcome::NoEquation:
    case ClueStepFacts::Outcome::Contradiction:
        return nullptr;
    case ClueStepFacts::Outcome::Steps:
        if (move_choice::nearestInRange(1, facts.stepCount(), user.row, user.col, width, getRowsCount()))
            return clueStepMove(facts.cells(), facts.nearestStep(row, column), user);
        break;
    case ClueStepFacts::Outcome::NoStep: {
        int pairRing = SplitReach::nearestPairRing(facts.cells(), row, column, solverWorkspace(), facts.changes());
        if (NextMoveData* move = windowedMove(facts, user, pairRing, solverWorkspace()))
            return move;
        // Past the first pass, or a stuck board: the passes would end
        // without a step when the proof says so. A pair whose split gives a
        // step is one the proof splits too, and gives up on. The proof and
        // the search start from the clues with undecided cells only, which
        // on a board nearly solved are few.
        facts.collectOpenClues(openClues);
        clues = &openClues;
        if (pairRing >= 0)
            break;
        // The parts of the board the proof cannot settle, which near the
        // end of a solve are few of what is left.
        std::vector<int> forced;
        NoMoveProof::forcedClues(facts.cells(), openClues, solverWorkspace(), forced);
        if (forced.empty())
            return nullptr;
        if (forced.size() < openClues.size()) {
            // The equations of the other components never give a step nor
            // a contradiction (NoMoveProof), never meet these and change
            // nothing in their passes, so a simple-mode search of these
            // alone that ends on steps, without its restart (which rereads
            // the whole board) and below category 5 (where the full-mode
            // search follows), ends on the whole search's steps, in the
            // same order: whether a pass found anything new, and whether it
            // found steps, is told by these alone.
            //
            // The same holds in full mode (rule 3 takes equations that meet
            // one another, within one component): where the simple-mode
            // search of these ends on steps of category 5 or more, the
            // full-mode search from their clue equations, when it ends on
            // steps, ends on the whole full-mode search's.
            auto searchOfPart = [&] {
                DapploEqSolver* part = DapploEqSolver::createDapploEqSolver();
                part->setWorkspace(&solverWorkspace());
                part->setCells(facts.cells());
                part->addClueEquationsOf(forced);
                return part;
            };
            DapploEqSolver* part = searchOfPart();
            // In simple mode, what its restart would find is not used.
            part->setRestartsInFullMode(false);
            part->setProvesFullPhase(true);
            if (part->searchSteps(false)) {
                if (part->getStepRecords().front().category < 5)
                    return moveOfSteps(part->getStepRecords(), user, width);
                DapploEqSolver* full = searchOfPart();
                if (full->searchSteps(true))
                    return moveOfSteps(full->getStepRecords(), user, width);
            } else {
                switch (NoMoveProof::wholeSearchAfterPart(*part, openClues, forced, solverWorkspace())) {
                case NoMoveProof::PartEnd::NoMove:
                    return nullptr;
                case NoMoveProof::PartEnd::FullSearchOfPart: {
                    DapploEqSolver* full = searchOfPart();
                    if (full->searchSteps(true) &&
                        part->getPassesRun() + full->getPassesRun() <= DapploEqSolver::kMaxPasses)
                        return moveOfSteps(full->getStepRecords(), user, width);
                    break;
                }
                case NoMoveProof::PartEnd::Unknown:
                    break;
                }
            }
        }
        break;
    }
    }
    DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
    solver->setWorkspace(&solverWorkspace());
    solver->setBoard(this);
    solver->setCells(facts.cells());
    return searchedMove(*solver, user.row, user.col, clues);
}

NextMoveData* QVDapploModelBoard::findoutNextMovesByScan(int row, int column)
{
    DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
    solver->setWorkspace(&solverWorkspace());
    solver->setBoard(this);
    solver->readBoardCells();
    UserCell user{row, column};
    int width = getColsCount();

    std::vector<int> stepClues;
    switch (ClueStepScan::scan(solver->getCells(), stepClues)) {
    case ClueStepScan::Outcome::NoEquation:
    case ClueStepScan::Outcome::Contradiction:
        return nullptr;
    case ClueStepScan::Outcome::Steps:
        if (move_choice::nearestInRange(1, static_cast<long long>(stepClues.size()), user.row, user.col, width,
                                        solver->getCells().height))
            return clueStepMove(solver->getCells(), nearestOfList(stepClues, user, width), user);
        break;
    case ClueStepScan::Outcome::NoStep:
        break;
    }
    return searchedMove(*solver, user.row, user.col);
}

NextMoveData* QVDapploModelBoard::searchedMove(DapploEqSolver& solver, int row, int column,
                                               const std::vector<int>* openClues)
{
    UserCell user{row, column};
    int width = getColsCount();
    if (openClues)
        solver.addClueEquationsOf(*openClues);
    else
        solver.collectClueEquations();
    // Only the steps are read (see setProvesFullPhase).
    solver.setProvesFullPhase(true);
    if (!solver.searchSteps(false))
        return nullptr;
    if (solver.getStepRecords().front().category >= 5) {
        solver.collectEquations();
        if (!solver.searchSteps(true))
            return nullptr;
    }
    return moveOfSteps(solver.getStepRecords(), user, width);
}
