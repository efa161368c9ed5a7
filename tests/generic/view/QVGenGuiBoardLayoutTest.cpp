/*
 * Checks how the board view chooses its scale and position for a window: fitted at set-up, clamped
 * when zooming or panning, and refitted or clamped after a rotation. The tests drive a shown view
 * through its public calls and compare scale and bottom-left corner with values worked out from
 * 32-point cells and 20-point margins. Zoom and pan depend on each other, since the scale decides
 * how far the board may move. That is why tests zoom first and pan afterwards.
 */
#include "generic/view/QVGenGuiBoard.h"

#include "engine/actions/FiniteTimeAction.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Spawn.h"
#include "tests/generic/view/QVGenGuiBoardTestSupport.h"

#include <cmath>
#include <filesystem>
#include <limits>

using board_view_testing::BoardViewTest;
using board_view_testing::TestBoard;
using engine::Point;
using engine::Size;

namespace {

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class QVGenGuiBoardLayoutTest : public BoardViewTest {};

// Each ordered comparison with NaN is false, so a clamp made of comparisons can let it through.
// The tables below fix which limit it ends at.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

} // namespace

// --- Layout in the window ---------------------------------------------------

TEST_F(QVGenGuiBoardLayoutTest, BoardIsFittedAndPlacedForEachWindowAndDevice)
{
    struct Row {
        const char* name;
        bool tablet;
        float width, height;
        int rows, cols;
        bool solved;
        float factor, fit, minimum, maximum;
        float scale; // after the first set-up
        Point position;
    };
    // The minimum is 17-point cells times the window factor, over 32-point cells: 17 × 1.5 / 32 =
    // 0.796875. The tablet's fit zoom comes from the shorter side: (768 - 40) / 640 = 1.1375. On
    // the small phone, 17-point cells would need 0.53125, more than the 280 / 960 that fits, so
    // the minimum drops to the fit zoom.
    const Row rows[] = {
        // 480 × 480 board: 440 wide at the fit zoom, top edge 20 below the window's top.
        {"phone portrait, square board", false, 480, 800, 15, 15, false, 1.5f, 440 / 480.0f, 0.796875f, 3.6f,
         440 / 480.0f, {20, 340}},
        // Solved: three quarters of the fit zoom or 12-point cells, whichever is smaller.
        {"phone portrait, solved", false, 480, 800, 15, 15, true, 1.5f, 440 / 480.0f, 0.5625f, 3.6f, 0.5625f,
         {105, 425}},
        // The float fit zoom lies a hair above 1.1375: the truncated side gap
        // is 147 and the odd point goes to the left.
        {"tablet landscape", true, 1024, 768, 20, 20, false, 1, 1.1375f, 0.71875f, 3, 1.1375f, {149, 20}},
        {"tablet portrait", true, 768, 1024, 20, 20, false, 1, 1.1375f, 0.71875f, 3, 1.1375f, {20, 276}},
        // A wide board on a small phone: the fit zoom is below 17-point cells, so it is the minimum too.
        {"small phone, wide board", false, 320, 480, 10, 30, false, 1, 280 / 960.0f, 280 / 960.0f, 2.4f,
         280 / 960.0f, {20, 480 - 280 / 3.0f - 20}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The device kind is set before the reset and the window before show(), so each row's view
        // is laid out for its own device and size.
        tablet = row.tablet;
        QVAppUtils::resetForTesting();
        setWindow(row.width, row.height);
        open(row.rows, row.cols, row.solved);
        // Removing a file that does not exist is no error, so the first row passes this line too.
        std::filesystem::remove(guiPath()); // the state the row before left
        TestBoard* view = show();
        Size win(row.width, row.height);
        EXPECT_FLOAT_EQ(view->getZoomFactorForWinSize(win), row.factor);
        EXPECT_FLOAT_EQ(view->getInitialZoom(), row.fit);
        EXPECT_FLOAT_EQ(view->getMinZoom(), row.minimum);
        EXPECT_FLOAT_EQ(view->getMaxZoom(), row.maximum);
        EXPECT_FLOAT_EQ(view->getScale(), row.scale);
        EXPECT_NEAR(view->getPosition().x, row.position.x, 1e-3);
        EXPECT_NEAR(view->getPosition().y, row.position.y, 1e-3);
        // This holds for the solved row as well, whose scale is 0.5625 while the fit zoom is
        // 0.916667. The flag therefore does not mean that the scale equals getInitialZoom().
        EXPECT_TRUE(view->getIsFitZoom());
    }
}

TEST_F(QVGenGuiBoardLayoutTest, BoardFrameIsTheBoardInWindowPointsLessOnePoint)
{
    open(15, 15);
    TestBoard* view = show();
    engine::Rect frame = view->getBoardFrame();
    EXPECT_NEAR(frame.origin.x, 20, 1e-3);
    EXPECT_NEAR(frame.origin.y, 340, 1e-3);
    EXPECT_NEAR(frame.size.width, 439, 1e-3);
    EXPECT_NEAR(frame.size.height, 439, 1e-3);
    EXPECT_EQ(view->getBoardSize(), (Size{480, 480}));
    // With y pointing up, this is the top-left corner, where row 0 begins.
    EXPECT_EQ(view->getCellsOrigin(), (Point{0, 480}));
    // Half a cell in from each edge: the cursor's centre runs from 16 to 16 + 448 = 464, the
    // centres of the outermost cells.
    EXPECT_EQ(view->getCursorBounds(), (engine::Rect{16, 16, 448, 448}));
}

// --- Zoom --------------------------------------------------------------------

TEST_F(QVGenGuiBoardLayoutTest, ZoomIsClampedToTheLimitsWhateverIsAsked)
{
    open(15, 15);
    TestBoard* view = show();
    struct Row {
        const char* name;
        float asked, applied;
    };
    const Row rows[] = {
        {"below the minimum", 0.1f, 0.796875f},
        {"above the maximum", 100, 3.6f},
        {"inside", 2, 2},
        {"NaN", notANumber, 0.796875f},
        {"infinity", infinity, 3.6f},
        {"minus infinity", -infinity, 0.796875f},
        {"negative", -3, 0.796875f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The return value is the scale really applied, so a caller learns about the clamping from
        // it.
        EXPECT_FLOAT_EQ(view->zoom(row.asked, Point()), row.applied);
        EXPECT_FLOAT_EQ(view->getScale(), row.applied);
        // Each explicit zoom ends the fitted state, even when the value asked for was replaced by
        // a limit.
        EXPECT_FALSE(view->getIsFitZoom());
    }
}

TEST_F(QVGenGuiBoardLayoutTest, RotationRefitsAFittedBoardAndKeepsAZoomedOneClamped)
{
    open(15, 10); // 320 × 480 board points
    TestBoard* view = show();
    // The narrower fit wins: 440 / 320 = 1.375 for the width against 760 / 480 ≈ 1.58 for the
    // height. After the turn to 800 × 480 the height decides, with 440 / 480.
    EXPECT_FLOAT_EQ(view->getScale(), 1.375f);

    setWindow(800, 480);
    view->rotateBoardToOrientation();
    EXPECT_FLOAT_EQ(view->getScale(), 440 / 480.0f) << "the fit zoom of the new window";
    EXPECT_TRUE(view->getIsFitZoom());

    setWindow(480, 800);
    view->rotateBoardToOrientation();
    EXPECT_FLOAT_EQ(view->getScale(), 1.375f);

    // From here on the board counts as zoomed, so a rotation keeps 3 as long as the new window
    // allows it and otherwise lowers it to that window's maximum.
    view->zoom(3, Point());
    EXPECT_FALSE(view->getIsFitZoom());
    setWindow(800, 480); // maximum 6
    view->rotateBoardToOrientation();
    EXPECT_FLOAT_EQ(view->getScale(), 3);
    setWindow(320, 480); // maximum 2.4
    view->rotateBoardToOrientation();
    EXPECT_FLOAT_EQ(view->getScale(), 2.4f);
}

TEST_F(QVGenGuiBoardLayoutTest, ZoomKeepsThePivotAtItsWindowPoint)
{
    open(15, 15);
    TestBoard* view = show();
    view->zoom(2, Point());
    view->pan({-200, -100}, nullptr);
    ASSERT_EQ(view->getPosition(), (Point{-200, -100}));
    // At scale 2 this board point lies at 240 × 2 - 200 = 280 and 240 × 2 - 100 = 380 in the
    // window. At 2.5 the corner has to move to 280 - 600 = -320 and 380 - 600 = -220. Both are
    // within the pan limits; a clamped position would shift the pivot.
    Point pivot(240, 240);
    Point before = view->convertToWorldSpace(pivot);
    view->zoom(2.5f, pivot);
    EXPECT_EQ(view->getPosition(), (Point{-320, -220}));
    Point after = view->convertToWorldSpace(pivot);
    EXPECT_NEAR(after.x, before.x, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-3);

    // The zoom gesture does the same about zoomCenter; a factor of 1 does nothing.
    view->zoom(2, Point());
    view->pan({-200, -100}, nullptr);
    view->setZoomCenter(pivot);
    EXPECT_TRUE(view->handleZoomGesture(Point(), 1));
    EXPECT_EQ(view->getPosition(), (Point{-200, -100}));
    EXPECT_FLOAT_EQ(view->getScale(), 2);
    // The gesture passes a factor and not a target scale: 2 × 1.25 = 2.5, hence the same position
    // as above.
    EXPECT_TRUE(view->handleZoomGesture(Point(), 1.25f));
    EXPECT_FLOAT_EQ(view->getScale(), 2.5f);
    EXPECT_EQ(view->getPosition(), (Point{-320, -220}));
}

TEST_F(QVGenGuiBoardLayoutTest, ZoomWithAnActionListAnimatesInsteadOfJumping)
{
    for (bool solved : {false, true}) {
        SCOPED_TRACE(solved ? "solved" : "playing");
        open(15, 15, solved);
        TestBoard* view = show();
        float scale = view->getScale();
        Point position = view->getPosition();

        engine::Array* actions = engine::Array::create();
        // Given a list, zoom() returns the scale it will reach but leaves the view untouched. The
        // caller has to run the two actions, as done below.
        EXPECT_FLOAT_EQ(view->zoom(2, Point(), actions), 2);
        EXPECT_FLOAT_EQ(view->getScale(), scale);
        EXPECT_EQ(view->getPosition(), position);
        ASSERT_EQ(actions->count(), 2);
        auto* scaling = dynamic_cast<engine::ScaleTo*>(actions->objectAtIndex(0));
        auto* moving = dynamic_cast<engine::MoveTo*>(actions->objectAtIndex(1));
        ASSERT_TRUE(scaling && moving);
        float duration = solved ? 0.5f : 0.2f;
        EXPECT_FLOAT_EQ(scaling->getDuration(), duration);
        EXPECT_FLOAT_EQ(moving->getDuration(), duration);

        view->runAction(engine::Spawn::createWithArray(actions));
        // Two frames of 0.3 seconds add up to 0.6, enough for the longer animation of 0.5.
        engine::Director::shared().mainLoop(0.3f);
        engine::Director::shared().mainLoop(0.3f);
        EXPECT_FLOAT_EQ(view->getScale(), 2);
        // Keeping the pivot alone would leave the corner where it was, at y 340 or 425. The
        // 960-point board may not start above 20, so the move ends at the margin.
        EXPECT_POINT_NEAR(view->getPosition(), (Point{20, 20})); // the bounded position at scale 2
    }
}

// --- Pan ---------------------------------------------------------------------

TEST_F(QVGenGuiBoardLayoutTest, PanKeepsAWideBoardWithinTheMarginsAndCentresANarrowOne)
{
    open(15, 15);
    TestBoard* view = show();
    view->zoom(2, Point()); // 960 × 960 in a 480 × 800 window
    struct Row {
        const char* name;
        Point asked, placed;
    };
    // The limits at scale 2 are -500 to 20 for x and -180 to 20 for y. A NaN ends at the upper
    // limit on both axes.
    const Row rows[] = {
        {"inside", {-100, -50}, {-100, -50}},
        {"far right and up: the left and bottom edges stay a margin inside", {500, 5000}, {20, 20}},
        {"far left and down", {-5000, -5000}, {480 - 960 - 20, 800 - 960 - 20}},
        {"NaN", {notANumber, notANumber}, {20, 20}},
        {"infinities", {-infinity, infinity}, {-500, 20}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        view->pan(row.asked, nullptr);
        EXPECT_EQ(view->getPosition(), row.placed);
    }

    // A 240-point board in a 481-point window: the odd point goes to the left
    // gap; the top gap equals the side gap and the spare height stays below.
    view->pan({0, 0}, nullptr, 0.5f, Size(481, 800));
    // 481 - 240 = 241 points are spare; the truncated half, 120, is the right and top gap and 121
    // the left one, so y is 800 - 240 - 120 = 440.
    EXPECT_EQ(view->getPosition(), (Point{121, 440}));

    // The pan gesture moves by a delta, clamped the same way.
    view->pan({-100, -50}, nullptr);
    EXPECT_TRUE(view->handlePanGesture(Point(), {10, -10}));
    EXPECT_EQ(view->getPosition(), (Point{-90, -60}));
    // The delta goes past the limit on x only, and y keeps its value: each axis is clamped by
    // itself.
    EXPECT_TRUE(view->handlePanGesture(Point(), {1000, 0}));
    EXPECT_EQ(view->getPosition(), (Point{20, -60}));
}

TEST_F(QVGenGuiBoardLayoutTest, DegenerateWindowsNeverGiveAZeroOrMirroredScale)
{
    open(15, 15);
    TestBoard* view = show();
    // With 20-point margins these windows leave a width of 0, -40 and -30 points for the board, so
    // a plain fit zoom would be zero or negative.
    for (Size win : {Size(40, 40), Size(0, 0), Size(10, 800)}) {
        SCOPED_TRACE(win.width);
        float applied = view->zoom(1, Point(), nullptr, win);
        EXPECT_GT(applied, 0);
        EXPECT_TRUE(std::isfinite(view->getPosition().x));
        EXPECT_TRUE(std::isfinite(view->getPosition().y));
    }
}
