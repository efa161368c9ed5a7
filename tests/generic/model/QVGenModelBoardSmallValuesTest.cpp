// The byte copy of the current values that the board keeps beside the
// objects: it follows every writer of the board, is up to date when the
// cell notification goes out, and is withheld while a class that fills the
// cells by hand has not rebuilt it.

#include "generic/model/QVGenModelBoard.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/String.h"
#include "generic/model/QVGenModelNotifications.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

using engine::Integer;

namespace {

// Two rows of four cells, filled by hand; the solution alternates 1 and 0.
class SmallValuesBoard : public QVGenModelBoard {
public:
    static SmallValuesBoard* create(bool rebuild)
    {
        auto* board = engine::autoreleased(new SmallValuesBoard());
        board->init(nullptr, nullptr);
        for (int k = 0; k < 8; ++k) {
            board->solutionValues_->addObject(Integer::create(k % 2));
            board->currentValues_->addObject(Integer::create(-1));
            board->initialValues_->addObject(Integer::create(-1));
            board->setCellIndex(k, k / 4, k % 4);
        }
        board->calculateSolvedCellsCount();
        if (rebuild)
            board->rebuildCurrentValuesSmall();
        return board;
    }
};

// What the copy must hold for each cell, from the board's own getter.
std::vector<int> expectedSmall(const QVGenModelBoard& board)
{
    std::vector<int> values;
    for (int k = 0; k < board.getCellsCount(); ++k) {
        int value = board.getCellCurrent(k);
        values.push_back(value >= -127 && value <= 127 ? value : -128);
    }
    return values;
}

std::vector<int> heldSmall(const QVGenModelBoard& board)
{
    const std::vector<std::int8_t>* small = board.getCurrentValuesSmall();
    if (!small)
        return {};
    return {small->begin(), small->end()};
}

} // namespace

TEST(QVGenModelBoardSmallValuesTest, WithheldUntilTheFillingClassRebuildsThem)
{
    engine::AutoreleasePool pool;
    SmallValuesBoard* board = SmallValuesBoard::create(false);
    EXPECT_EQ(board->getCurrentValuesSmall(), nullptr);
    // A writer of the board does not make the copy whole again.
    board->setCellCurrent(0, 1, false, nullptr);
    EXPECT_EQ(board->getCurrentValuesSmall(), nullptr);
    board->clear();
    ASSERT_NE(board->getCurrentValuesSmall(), nullptr);
    EXPECT_EQ(heldSmall(*board), expectedSmall(*board));
}

TEST(QVGenModelBoardSmallValuesTest, FollowsEveryWriterOfTheBoard)
{
    engine::AutoreleasePool pool;
    SmallValuesBoard* board = SmallValuesBoard::create(true);
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Step> steps = {
        {"paint", [&] { board->setCellCurrent(0, 1, true, nullptr); }},
        {"mark", [&] { board->setCellCurrent(5, 0, true, nullptr); }},
        {"largest byte", [&] { board->setCellCurrent(1, 127, true, nullptr); }},
        {"smallest byte", [&] { board->setCellCurrent(2, -127, true, nullptr); }},
        {"too large", [&] { board->setCellCurrent(3, 128, true, nullptr); }},
        {"far too small", [&] { board->setCellCurrent(4, INT_MIN, true, nullptr); }},
        {"no integer", [&] { board->setCellCurrentObject(6, engine::String::create("x"), true, nullptr); }},
        {"undo", [&] { board->undo(false); }},
        {"undo again", [&] { board->undo(false); }},
        {"redo", [&] { board->redo(); }},
        {"solve", [&] { board->solve(); }},
        {"clear", [&] { board->clear(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        EXPECT_EQ(heldSmall(*board), expectedSmall(*board));
    }
    EXPECT_EQ(heldSmall(*board), std::vector<int>(8, -1));
}

TEST(QVGenModelBoardSmallValuesTest, UpToDateWhenTheCellNotificationGoesOut)
{
    engine::AutoreleasePool pool;
    SmallValuesBoard* board = SmallValuesBoard::create(true);
    std::vector<int> seen;
    int observer = 0;
    engine::NotificationCenter::shared().addObserver(&observer, NOTIFY_CELL_CHANGED,
                                                     [&](engine::Ref*) { seen = heldSmall(*board); });
    board->setCellCurrent(7, 1, false, nullptr);
    engine::NotificationCenter::shared().removeAllObservers(&observer);
    std::vector<int> expected(8, -1);
    expected[7] = 1;
    EXPECT_EQ(seen, expected);
}
