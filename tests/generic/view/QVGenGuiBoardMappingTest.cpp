/*
 * Checks the conversions between cells, board points, window points and touch coordinates, and the
 * cursor that moves through them. Rows count from the top while y points up, so each conversion
 * turns the row around; the tests compute the expected anchors independently and go there and
 * back. Points off the board, cell sizes with a fractional half and views without a cursor or a
 * model cover the edges.
 */
#include "generic/view/QVGenGuiBoard.h"

#include "generic/model/QVGenModelPosition.h"
#include "tests/generic/view/QVGenGuiBoardTestSupport.h"

#include <climits>
#include <limits>
#include <string>

using board_view_testing::BoardViewTest;
using board_view_testing::SizedBoard;
using board_view_testing::TestBoard;
using engine::Point;

namespace {

class QVGenGuiBoardMappingTest : public BoardViewTest {};

// Returns the same "row,col" text that the tables use, so a failed check prints both cells in
// readable form.
std::string cellText(const QVGenModelPosition* position)
{
    return std::to_string(position->getRow()) + "," + std::to_string(position->getCol());
}

} // namespace

TEST_F(QVGenGuiBoardMappingTest, EveryCellRoundTripsThroughBoardWindowAndViewCoordinates)
{
    open(3, 4);
    TestBoard* view = show();
    // A scale other than 1 keeps board and window coordinates apart, so a skipped conversion would
    // give a wrong cell.
    view->zoom(2.5f, Point());
    view->pan({-30, 300}, nullptr);
    auto& director = engine::Director::shared();
    QVGenModelBoard* board = view->getModelBoard();
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            std::string name = std::to_string(row) + "," + std::to_string(col);
            SCOPED_TRACE(name);
            QVGenModelPosition* position = QVGenModelPosition::create(row, col);
            int index = board->getCellIndex(row, col);
            // The last row, 2, lies at the bottom with y = 0, and row 0 at y = 64.
            Point anchor(32.0f * col, 32.0f * (2 - row));
            Point center = anchor + Point(16, 16);

            EXPECT_EQ(view->getCellAnchorByPosition(position), anchor);
            EXPECT_EQ(view->getCellCenterByPosition(position), center);
            EXPECT_EQ(view->getCellAnchorByIndex(index), anchor);
            EXPECT_EQ(view->getCellCenterByIndex(index), center);
            EXPECT_EQ(cellText(view->getCellPositionAt(center)), name);
            EXPECT_EQ(cellText(view->getCursorPositionAt(center)), name);
            EXPECT_EQ(view->getCellIndexAt(center), index);
            EXPECT_TRUE(view->getIsPointOnBoard(center));
            // Any point of the cell gives its anchor and centre back.
            for (Point inside : {anchor, anchor + Point(31.9f, 31.9f), anchor + Point(0.5f, 20)}) {
                EXPECT_EQ(view->getCellAnchorAt(inside), anchor);
                EXPECT_EQ(view->getCellCenterAt(inside), center);
            }

            // Window coordinates and back.
            Point window = view->convertToWorldSpace(center);
            EXPECT_EQ(cellText(view->getCellPositionAt(view->convertToNodeSpace(window))), name);
            // View coordinates (y down) and back, the way a touch arrives.
            Point touch = director.convertToUI(window);
            // Touch coordinates start at the top of the 800-point window, so y is mirrored and x
            // stays.
            EXPECT_NEAR(touch.y, 800 - window.y, 1e-3);
            EXPECT_EQ(cellText(view->getCellPositionAt(view->convertToNodeSpace(director.convertToGL(touch)))), name);
        }
    }
}

TEST_F(QVGenGuiBoardMappingTest, PointsOffTheBoardMapOutsideTheGrid)
{
    open(3, 4); // 128 × 96 board points
    TestBoard* view = show();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        const char* name;
        Point point;
        const char* cell; // null: only "not on the board" is checked
        bool onBoard;
    };
    // The board covers 0 up to, but not including, 128 and 96. Below zero the division has to
    // round down: -1 / 32 gives column -1 and not 0, and row 2 - (-1) = 3.
    const Row rows[] = {
        {"below left", {-1, -1}, "3,-1", false},
        {"right edge", {128, 10}, "2,4", false},
        {"top edge", {10, 96}, "-1,0", false},
        {"last point inside", {127.9f, 95.9f}, "0,3", true},
        {"origin", {0, 0}, "2,0", true},
        {"NaN", {nan, nan}, nullptr, false},
        {"far away", {1e30f, -1e30f}, nullptr, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.cell) {
            EXPECT_EQ(cellText(view->getCellPositionAt(row.point)), row.cell);
        }
        EXPECT_EQ(view->getIsPointOnBoard(row.point), row.onBoard);
        if (!row.onBoard) {
            // INT_MIN stands for "no cell". Row and column of such a point would otherwise yield a
            // number that could pass for a real index: 0 × 4 + 4 is also the index of cell 1,0.
            EXPECT_EQ(view->getCellIndexAt(row.point), INT_MIN);
        }
    }
    // A place far off the grid still maps without overflow.
    Point far = view->getCellAnchorByPosition(QVGenModelPosition::create(INT_MIN, INT_MAX));
    EXPECT_FLOAT_EQ(far.x, 32.0f * static_cast<float>(INT_MAX));
    // 2 - INT_MIN is 2147483650, more than an int can hold, so the expected value is calculated in
    // float, and the view's arithmetic has to avoid the same overflow.
    EXPECT_FLOAT_EQ(far.y, 32.0f * (2.0f - static_cast<float>(INT_MIN)));
}

TEST_F(QVGenGuiBoardMappingTest, CellCentreUnderAPointIsWholePointsAndByPositionIsNot)
{
    open(3, 4);
    // Cells of 25 points have their centre at 12.5, which makes the rounding visible; with 32 both
    // ways would agree.
    TestBoard* view = show(25);
    EXPECT_EQ(view->getCellCenterAt({30, 30}), (Point{37, 37}));
    // The cell's anchor is -25, so its centre is -12.5; rounding down would give -13 instead of
    // -12.
    EXPECT_EQ(view->getCellCenterAt({-1, -1}), (Point{-12, -12})) << "truncated towards zero";
    EXPECT_EQ(view->getCellAnchorAt({30, 30}), (Point{25, 25}));
    EXPECT_EQ(view->getCellCenterByPosition(QVGenModelPosition::create(1, 1)), (Point{37.5f, 37.5f}));
    // Indices run row by row: 5 = 1 × 4 + 1 is cell 1,1, the same as in the line above.
    EXPECT_EQ(view->getCellCenterByIndex(5), (Point{37.5f, 37.5f}));
}

TEST_F(QVGenGuiBoardMappingTest, CursorMovesWithinItsBoundsAndSelectsTheCellUnderIt)
{
    SizedBoard* board = open(3, 4);
    TestBoard* view = show();
    QVGenGuiCursor* cursor = view->getCursor();
    ASSERT_NE(cursor, nullptr);
    cursor->setPosition(view->getCellCenterByPosition(QVGenModelPosition::create(1, 1)));

    // The argument is a distance and not a target: from (48, 48) the cursor goes one cell to the
    // right, to (80, 48).
    view->refreshCursorLocation({32, 0});
    EXPECT_EQ(cursor->getPosition(), (Point{80, 48}));
    EXPECT_EQ(cellText(board->getSelectedCell()), "1,2");
    EXPECT_TRUE(cursor->isVisible());

    view->refreshCursorLocation({1000, 1000});
    // The bounds end half a cell inside the 128 × 96 board, at 112 and 80, so the cursor stops on
    // the centre of the top-right cell.
    EXPECT_EQ(cursor->getPosition(), (Point{112, 80})) << "held inside the cursor bounds";
    EXPECT_EQ(cellText(board->getSelectedCell()), "0,3");

    // Solved: the cursor hides, the selection still follows it.
    board->solved = true;
    view->refreshCursorLocation({-32, 0});
    EXPECT_FALSE(cursor->isVisible());
    // One cell left of 0,3, so the hidden cursor really moved and took the selection along.
    EXPECT_EQ(cellText(board->getSelectedCell()), "0,2");
}

TEST_F(QVGenGuiBoardMappingTest, AViewWithoutACursorOrAModelMapsAndMovesNothing)
{
    open(3, 4);
    TestBoard* withoutCursor = show(32, false);
    EXPECT_EQ(withoutCursor->getCursor(), nullptr);
    // Nothing is checked afterwards; the call only has to return without a cursor to move.
    withoutCursor->refreshCursorLocation({32, 0});

    // Released before the next show(), so the new view finds no puzzle and gets no model board.
    QVGenPuzzle::releaseMainPuzzle();
    TestBoard* withoutModel = show();
    EXPECT_EQ(withoutModel->getModelBoard(), nullptr);
    EXPECT_EQ(withoutModel->getBoardSize(), (engine::Size{0, 0}));
    EXPECT_FALSE(withoutModel->getIsPointOnBoard({0, 0}));
    EXPECT_EQ(withoutModel->getCellIndexAt({0, 0}), INT_MIN);
    withoutModel->refreshCursorLocation({32, 0});
    // A board of 0 × 0 points gives a fit calculation nothing to divide by, yet the scale has to
    // stay positive.
    EXPECT_GT(withoutModel->getScale(), 0);
}
