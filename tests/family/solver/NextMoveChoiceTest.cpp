// The board's choice of the next move against the rules written out with
// objects: every step becomes a move, occurrences are counted per category
// and distance, moves are kept by fullId in a dictionary, repeats are
// refused through isMoveExists, and the smallest accepted id wins. The
// boards include ones with hundreds of moves at one distance, where
// occurrences pass 100 and ids of neighbouring distances meet.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "family/model/MoveChoice.h"
#include "family/model/QVDapploModelBoard.h"
#include "family/solver/DapploEqSolver.h"
#include "family/solver/DapploEquation.h"
#include "family/solver/NextMoveData.h"
#include "family/solver/SolveStepData.h"
#include "generic/model/QVGenModelPosition.h"
#include "tests/family/model/DapploBoardMaking.h"
#include "tests/family/solver/SolverTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::string cellsText(engine::Array* cells)
{
    std::string text;
    for (const auto& entry : *cells)
        text += std::to_string(static_cast<engine::Integer*>(entry.get())->getValue()) + " ";
    return text;
}

std::string describe(NextMoveData* move)
{
    if (!move)
        return "none";
    return "category " + std::to_string(move->category) + " rank " + std::to_string(move->rank) + " clue " +
           std::to_string(move->clueIndex) + " distance " + std::to_string(move->distance) + " id " +
           std::to_string(move->fullId) + " anchor " + std::to_string(move->anchorCell()) + " paints " +
           cellsText(move->getPaintsIndexes()) + "crosses " + cellsText(move->getCrossesIndexes()) + "cells " +
           cellsText(move->getCellsIndexesInvolved());
}

// Steps 3 and 4 of the rules for one move: its occurrence (into
// `occurrence`) and id, and, when it is accepted, the counter advanced and
// the move stored under its id.
bool acceptByTheRules(QVDapploModelBoard& board, NextMoveData* move, engine::IntDictionary* occurrences,
                      engine::IntDictionary* movesById, int& occurrence)
{
    auto* perDistance = occurrences->objectForKeyAs<engine::IntDictionary>(move->category);
    auto* counter = perDistance ? perDistance->objectForKeyAs<engine::Integer>(move->distance) : nullptr;
    occurrence = (counter ? counter->getValue() : 0) + 1;
    move->fullId = QVDapploModelBoard::moveFullId(move->distance, move->category, move->rank, occurrence);
    if (occurrence >= 2 && board.isMoveExists(move, occurrence, movesById))
        return false;
    if (!perDistance) {
        perDistance = engine::IntDictionary::create();
        occurrences->setObject(perDistance, move->category);
    }
    perDistance->setObject(engine::Integer::create(occurrence), move->distance);
    movesById->setObject(move, move->fullId);
    return true;
}

// `largestOccurrence` gets the highest occurrence met.
NextMoveData* moveByTheRules(QVDapploModelBoard& board, int& largestOccurrence)
{
    largestOccurrence = 0;
    DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
    solver->setBoard(&board);
    solver->collectEquations();
    engine::Array* steps = solver->possibleSteps(false);
    if (!steps)
        return nullptr;
    if (steps->at<SolveStepData>(0)->category >= 5) {
        solver->collectEquations();
        steps = solver->possibleSteps(true);
        if (!steps)
            return nullptr;
    }
    QVGenModelPosition* user = board.getUserSelectedCell();
    int width = board.getColsCount();
    engine::IntDictionary* occurrences = engine::IntDictionary::create();
    engine::IntDictionary* movesById = engine::IntDictionary::create();
    std::vector<int> accepted;
    for (const auto& object : *steps) {
        auto* step = static_cast<SolveStepData*>(object.get());
        NextMoveData* move = NextMoveData::create();
        move->setStepData(step);
        for (int i = 0; i < step->getCellPositions()->count(); ++i) {
            engine::Ref* cell = step->getCellPositions()->objectAtIndex(i);
            if (step->getCellValues()->at<engine::Integer>(i)->getValue() != 0)
                move->getPaintsIndexes()->addObject(cell);
            else
                move->getCrossesIndexes()->addObject(cell);
            move->getCellsIndexesInvolved()->addObject(cell);
        }
        move->rank = step->rank;
        move->category = step->category;
        move->clueIndex = step->getSolvedEquation()->clueIndex;
        int anchor = move->anchorCell();
        move->distance = QVDapploModelBoard::cellsDistance(user->getRow(), user->getCol(), anchor / width,
                                                           anchor % width);
        int occurrence = 0;
        if (acceptByTheRules(board, move, occurrences, movesById, occurrence))
            accepted.push_back(move->fullId);
        largestOccurrence = std::max(largestOccurrence, occurrence);
    }
    if (accepted.empty())
        return nullptr;
    return movesById->objectForKeyAs<NextMoveData>(*std::min_element(accepted.begin(), accepted.end()));
}

std::vector<std::string> rowsOf(int width, int height, const std::vector<int>& cells)
{
    std::vector<std::string> rows;
    for (int r = 0; r < height; ++r) {
        std::string row;
        for (int c = 0; c < width; ++c)
            row += (c ? " " : "") + std::to_string(cells[static_cast<std::size_t>(r * width + c)]);
        rows.push_back(row);
    }
    return rows;
}

// A picture with every clue, `decidedPercent` of its cells already played.
QVDapploModelBoard* boardOf(const std::vector<int>& picture, int width, int height, int cluePercent,
                            int decidedPercent, std::mt19937& random)
{
    std::vector<int> clues;
    std::vector<int> current;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            int count = solver_test::blockCount(picture, width, height, r, c);
            clues.push_back(static_cast<int>(random() % 100) < cluePercent ? count : -1);
            current.push_back(static_cast<int>(random() % 100) < decidedPercent
                                  ? picture[static_cast<std::size_t>(r * width + c)]
                                  : -1);
        }
    return dapplo_boards::makeBoard(rowsOf(width, height, clues), rowsOf(width, height, picture),
                                    dapplo_boards::makeSave(rowsOf(width, height, current)));
}

// Returns the highest occurrence the rules met.
int expectTheRulesChoice(QVDapploModelBoard& board, const std::vector<std::pair<int, int>>& selections)
{
    int largest = 0;
    for (auto [row, column] : selections) {
        engine::AutoreleasePool pool;
        SCOPED_TRACE("selected " + std::to_string(row) + "," + std::to_string(column));
        board.setUserSelectedCell(QVGenModelPosition::create(row, column));
        int occurrence = 0;
        std::string expected = describe(moveByTheRules(board, occurrence));
        largest = std::max(largest, occurrence);
        board.getNextMoveHintCategory();
        EXPECT_EQ(describe(board.getCurrentMoveHintData()), expected);
    }
    return largest;
}

} // namespace

TEST(NextMoveChoiceTest, HundredsOfMovesAtOneDistanceGiveTheRulesChoice)
{
    engine::AutoreleasePool pool;
    std::mt19937 random(11);
    // Nothing painted and every clue present: every clue is a step of
    // category 1, far more than 100 of them at most distances.
    int size = 90;
    QVDapploModelBoard* board = boardOf(std::vector<int>(static_cast<std::size_t>(size * size), 0), size, size, 100, 0,
                                        random);
    EXPECT_GT(expectTheRulesChoice(*board, {{0, 0}, {45, 45}, {89, 3}, {10, 70}}), 100);
}

TEST(NextMoveChoiceTest, NoiseBoardsGiveTheRulesChoice)
{
    std::mt19937 random(23);
    for (int round = 0; round < 12; ++round) {
        engine::AutoreleasePool pool;
        SCOPED_TRACE("round " + std::to_string(round));
        int width = 8 + round % 5;
        int height = 7 + round % 4;
        std::vector<int> picture;
        for (int i = 0; i < width * height; ++i)
            picture.push_back(static_cast<int>(random() % 2));
        QVDapploModelBoard* board = boardOf(picture, width, height, 55 + round * 3, round % 4 * 15, random);
        expectTheRulesChoice(*board, {{0, 0}, {height / 2, width / 2}, {height - 1, width - 1}});
    }
}

namespace {

// The rules with objects over given steps and distances, as the test above
// writes them out: the index of the chosen step (-1 without one) and its id.
std::pair<int, int> ruleChoiceWithObjects(QVDapploModelBoard& board, const std::vector<SolveStepRecord>& steps,
                          const std::vector<int>& distances)
{
    engine::IntDictionary* occurrences = engine::IntDictionary::create();
    engine::IntDictionary* movesById = engine::IntDictionary::create();
    std::vector<int> accepted;
    std::vector<std::pair<int, int>> indexById;
    for (std::size_t index = 0; index < steps.size(); ++index) {
        const SolveStepRecord& step = steps[index];
        NextMoveData* move = NextMoveData::create();
        for (int i = 0; i < step.cellCount(); ++i) {
            engine::Integer* cell = engine::Integer::create(step.cell(i));
            (step.paint != 0 ? move->getPaintsIndexes() : move->getCrossesIndexes())->addObject(cell);
        }
        move->rank = step.rank;
        move->category = step.category;
        move->distance = distances[index];
        int occurrence = 0;
        if (!acceptByTheRules(board, move, occurrences, movesById, occurrence))
            continue;
        indexById.emplace_back(move->fullId, static_cast<int>(index));
        accepted.push_back(move->fullId);
    }
    if (accepted.empty())
        return {-1, 0};
    int smallest = *std::min_element(accepted.begin(), accepted.end());
    int chosen = -1;
    for (auto [id, index] : indexById)
        if (id == smallest)
            chosen = index; // the last stored under the id, as the dictionary keeps it
    return {chosen, smallest};
}

int indexOf(const move_choice::Choice& choice) { return choice.found ? static_cast<int>(choice.step) : -1; }

} // namespace

// The product's one entry for the choice, its rules and its shortcut, on the
// steps of real searches given distances the boards cannot reach: so far that
// the ids could leave the 32-bit range (where the nearest step is no longer
// provably the choice), with moves repeated, occurrences past 100 and
// categories mixed.
TEST(NextMoveChoiceTest, TheChoiceEntryFollowsTheRulesOnAnySteps)
{
    engine::AutoreleasePool pool;
    std::mt19937 random(41);
    QVDapploModelBoard* board = boardOf(std::vector<int>(40 * 40, 0), 40, 40, 100, 0, random);
    DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
    solver->setBoard(board);
    solver->collectEquations();
    ASSERT_TRUE(solver->searchSteps(false));
    const std::vector<SolveStepRecord> found = solver->getStepRecords();
    ASSERT_GT(found.size(), 300u);

    struct Case {
        const char* name;
        bool repeat;      // every step twice
        int spread;       // distances 0 .. spread - 1, -1: the real ones
        bool far;         // every other distance just past where the ids could leave the range
        bool mixCategory; // every third step one category higher
        bool nearest;     // whether the shortcut applies
    };
    const Case cases[] = {
        {"real distances", false, -1, false, false, true},
        {"real distances, repeated", true, -1, false, false, true},
        {"few distances, repeated", true, 3, false, false, true},
        {"far", false, 7, true, false, false},
        {"far, repeated", true, 2, true, false, false},
        {"categories mixed", true, 4, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SolveStepRecord> steps = found;
        if (c.repeat)
            steps.insert(steps.end(), found.begin(), found.end());
        // The farthest distance at which category 1 and this many steps could
        // give an id past the range; the occurrences met stay well below the
        // number of steps, so the ids themselves stay in it.
        int far = static_cast<int>((std::numeric_limits<std::int32_t>::max() - 1000000LL -
                                    static_cast<long long>(steps.size())) / 100 + 1);
        std::vector<int> distances;
        for (std::size_t index = 0; index < steps.size(); ++index) {
            int anchor = steps[index].solved->clueIndex;
            int distance = c.spread < 0 ? QVDapploModelBoard::cellsDistance(17, 23, anchor / 40, anchor % 40)
                                        : static_cast<int>(random() % static_cast<unsigned>(c.spread));
            distances.push_back(c.far && index % 2 ? far - distance : distance);
            if (c.mixCategory && index % 3 == 0)
                ++steps[index].category;
        }
        if (c.far)
            distances[1] = far;
        EXPECT_EQ(move_choice::nearestIsTheRulesChoice(steps, distances), c.nearest);
        auto [expected, expectedId] = ruleChoiceWithObjects(*board, steps, distances);
        ASSERT_GE(expected, 0);
        for (const move_choice::Choice& choice :
             {move_choice::chooseByTheRules(steps, distances), move_choice::choose(steps, distances)}) {
            EXPECT_EQ(indexOf(choice), expected);
            EXPECT_EQ(choice.fullId, expectedId);
        }
    }
}
