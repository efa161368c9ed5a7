// The assistant's part of the Dapplo board: the next move and its category.

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "family/model/QVDapploModelBoard.h"
#include "family/model/ClueStepFacts.h"
#include "family/solver/ClueStepScan.h"
#include "family/solver/DapploEqSolver.h"
#include "family/solver/DapploEquation.h"
#include "family/solver/NextMoveData.h"
#include "family/solver/NoMoveProof.h"
#include "family/solver/SolveStep.h"
#include "family/solver/SolveStepData.h"
#include "generic/model/QVGenModelPosition.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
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

// The choice among the steps is made on plain records: only the chosen move
// becomes objects.
namespace {

struct Choice {
    bool found = false;
    std::size_t step = 0;
    int fullId = 0;
};

bool sameMove(const SolveStepRecord& a, const SolveStepRecord& b)
{
    int n = a.cellCount();
    if (a.paint != b.paint || n != b.cellCount())
        return false;
    for (int i = 0; i < n; ++i)
        if (a.cell(i) != b.cell(i))
            return false;
    return true;
}

int paintsCount(const SolveStepRecord& step) { return step.paint != 0 ? step.cellCount() : 0; }

// The rules one by one: occurrence counters per category and distance,
// moves kept by fullId (a later move under the same id replaces the earlier
// one, as a dictionary entry would), the repeat test of isMoveExists against
// the moves under the earlier occurrences (the cells of a step are its
// equation's variables, all paints or all crosses), and the smallest
// accepted id.
Choice chooseByRules(const std::vector<SolveStepRecord>& steps, const std::vector<int>& distances)
{
    std::unordered_map<std::uint64_t, int> occurrences;
    std::unordered_map<int, std::size_t> movesById;
    Choice choice;
    for (std::size_t index = 0; index < steps.size(); ++index) {
        const SolveStepRecord& step = steps[index];
        int distance = distances[index];
        std::uint64_t counterKey = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(step.category)) << 32) |
                                   static_cast<std::uint32_t>(distance);
        auto counter = occurrences.find(counterKey);
        int occurrence = (counter != occurrences.end() ? counter->second : 0) + 1;
        int fullId = QVDapploModelBoard::moveFullId(distance, step.category, step.rank, occurrence);
        bool exists = false;
        for (int i = 1; i < occurrence && !exists; ++i) {
            auto previous = movesById.find(QVDapploModelBoard::moveFullId(distance, step.category, step.rank, i));
            if (previous == movesById.end())
                break;
            const SolveStepRecord& other = steps[previous->second];
            if (other.rank != step.rank || paintsCount(other) != paintsCount(step))
                continue;
            exists = sameMove(other, step);
        }
        if (exists)
            continue;
        occurrences[counterKey] = occurrence;
        movesById[fullId] = index;
        if (!choice.found || fullId < choice.fullId)
            choice.fullId = fullId;
        choice.found = true;
    }
    if (choice.found)
        choice.step = movesById[choice.fullId];
    return choice;
}

// The steps of a search all have the same category, the lowest found, so
// every id is category * 1000000 + distance * 100 + occurrence. The first
// step at the smallest distance gets occurrence 1 and is accepted: its id is
// below every other, and no other move is ever stored under it (that would
// take a smaller distance, or occurrence 1 again at the same distance). So
// the rules choose the first step at the smallest distance, whatever their
// repeat tests decide for the others. That holds while the ids stay in
// range: categories up to 2000, distances below 9999, and fewer than ten
// million steps.
constexpr int kLargestNearestCategory = 2000;
constexpr int kLargestNearestDistance = 9998;
constexpr std::size_t kLargestNearestStepCount = 10000000;

bool nearestIsTheRulesChoice(const std::vector<SolveStepRecord>& steps, const std::vector<int>& distances)
{
    if (steps.empty() || steps.size() > kLargestNearestStepCount)
        return false;
    int category = steps.front().category;
    if (category < 0 || category > kLargestNearestCategory)
        return false;
    for (std::size_t index = 0; index < steps.size(); ++index)
        if (steps[index].category != category || distances[index] < 0 || distances[index] > kLargestNearestDistance)
            return false;
    return true;
}

Choice chooseNearest(const std::vector<SolveStepRecord>& steps, const std::vector<int>& distances)
{
    Choice choice;
    for (std::size_t index = 0; index < steps.size(); ++index)
        if (!choice.found || distances[index] < distances[choice.step]) {
            choice.found = true;
            choice.step = index;
        }
    if (choice.found)
        choice.fullId = QVDapploModelBoard::moveFullId(distances[choice.step], steps[choice.step].category,
                                                       steps[choice.step].rank, 1);
    return choice;
}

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

// Whether the nearest step is the rules' choice for every step of a board
// this size (see chooseNearest): few enough steps, and every distance in
// range. Every step lies on the board, so no distance exceeds the farthest
// corner's; when that one is in range, so are all.
bool nearestInRange(long long stepCount, const UserCell& user, int width, int height)
{
    if (stepCount <= 0 || stepCount > static_cast<long long>(kLargestNearestStepCount) || width <= 0 ||
        height <= 0)
        return false;
    int farthest = 0;
    for (int corner : {0, width - 1, (height - 1) * width, (height - 1) * width + width - 1})
        farthest = std::max(farthest, distanceTo(user, corner, width));
    return farthest <= kLargestNearestDistance;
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
// clue, so, as chooseNearest shows, the rules pick the first one at the
// smallest distance, `clueCell`. Only that one becomes an equation object:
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
// in the same order whatever lies farther. So the pass is run on the clues
// of a square around the selected cell: a step whose distance is at most
// R, the square's radius less the reach of a pair's parts and a margin
// for what a pair depends on, is the whole pass's nearest, and the first
// of its distance in its order; otherwise the square doubles.
constexpr int kWindowMargin = 8;

NextMoveData* windowedMove(const SolverCells& cells, const UserCell& user)
{
    // Above this many cells the pass might give more steps than the nearest
    // step is the rules' choice for.
    if (36LL * cells.count() > static_cast<long long>(kLargestNearestStepCount))
        return nullptr;
    for (int radius = 8;; radius *= 2) {
        int reach = radius + 3 + kWindowMargin;
        if (user.row - reach <= 0 && user.col - reach <= 0 && user.row + reach >= cells.height - 1 &&
            user.col + reach >= cells.width - 1)
            return nullptr;
        DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
        solver->setCells(cells);
        solver->collectClueEquationsIn(user.row - reach, user.col - reach, user.row + reach, user.col + reach);
        if (solver->count() == 0 || !solver->splitEquations(false))
            continue;
        std::vector<SolveStepRecord> steps;
        SolveStep collector(solver);
        if (!collector.collectFirstOrderStepRecords(cells, steps))
            continue;
        if (steps.front().category != 2)
            return nullptr;
        std::size_t best = 0;
        int bestDistance = -1;
        for (std::size_t index = 0; index < steps.size(); ++index) {
            int distance = distanceTo(user, anchorOf(steps[index]), cells.width);
            if (bestDistance < 0 || distance < bestDistance) {
                best = index;
                bestDistance = distance;
            }
        }
        if (bestDistance > radius)
            continue;
        const SolveStepRecord& chosen = steps[best];
        return makeMove(chosen, bestDistance,
                        QVDapploModelBoard::moveFullId(bestDistance, chosen.category, chosen.rank, 1));
    }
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
    switch (facts.outcome()) {
    case ClueStepFacts::Outcome::NoEquation:
    case ClueStepFacts::Outcome::Contradiction:
        return nullptr;
    case ClueStepFacts::Outcome::Steps:
        if (nearestInRange(facts.stepCount(), user, width, getRowsCount()))
            return clueStepMove(facts.cells(), facts.nearestStep(row, column), user);
        break;
    case ClueStepFacts::Outcome::NoStep:
        if (NextMoveData* move = windowedMove(facts.cells(), user))
            return move;
        // Past the first pass, or a stuck board: the passes would end
        // without a step when the proof says so.
        if (NoMoveProof::provesNoMove(facts.cells()))
            return nullptr;
        break;
    }
    DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
    solver->setBoard(this);
    solver->setCells(facts.cells());
    return searchedMove(*solver, user.row, user.col);
}

NextMoveData* QVDapploModelBoard::findoutNextMovesByScan(int row, int column)
{
    DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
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
        if (nearestInRange(static_cast<long long>(stepClues.size()), user, width, solver->getCells().height))
            return clueStepMove(solver->getCells(), nearestOfList(stepClues, user, width), user);
        break;
    case ClueStepScan::Outcome::NoStep:
        break;
    }
    return searchedMove(*solver, user.row, user.col);
}

NextMoveData* QVDapploModelBoard::searchedMove(DapploEqSolver& solver, int row, int column)
{
    UserCell user{row, column};
    int width = getColsCount();
    solver.collectClueEquations();
    if (!solver.searchSteps(false))
        return nullptr;
    if (solver.getStepRecords().front().category >= 5) {
        solver.collectEquations();
        if (!solver.searchSteps(true))
            return nullptr;
    }
    const std::vector<SolveStepRecord>& steps = solver.getStepRecords();

    std::vector<int> distances;
    distances.reserve(steps.size());
    for (const SolveStepRecord& step : steps)
        distances.push_back(distanceTo(user, anchorOf(step), width));
    Choice choice =
        nearestIsTheRulesChoice(steps, distances) ? chooseNearest(steps, distances) : chooseByRules(steps, distances);
    if (!choice.found)
        return nullptr;
    return makeMove(steps[choice.step], distances[choice.step], choice.fullId);
}
