// Touch recognition through the real dispatcher: fingers come down, move and
// lift in view coordinates, time moves by hand (ManualClock for the tap
// timing, director frames for the scheduled long press), and the board
// records every gesture operation it gets.
//
// The board: 15 × 15 cells of 32 points in a 480 × 800 window (phone,
// density 2: dragThreshold 20, tapDistance 40; zoom factor 1.5: pinch dead
// zone 12), the cursor on the middle cell's centre (240, 240). At scale 1 the
// tap radius is min(40, 16) = 16 and the tap-candidate radius min(20, 22.4)
// = 20 view points.

#include "generic/view/QVGenGuiBoard.h"

#include "engine/actions/Spawn.h"
#include "engine/base/Clock.h"
#include "engine/base/Settings.h"
#include "engine/scene/TouchDispatcher.h"
#include "generic/model/QVGenSystemNotifications.h"
#include "generic/view/QVGenGuiUtils.h"
#include "tests/generic/view/QVGenGuiBoardTestSupport.h"

#include <cmath>
#include <string>
#include <vector>

using board_view_testing::BoardViewTest;
using board_view_testing::SizedBoard;
using board_view_testing::TestBoard;
using engine::Point;
using Names = std::vector<std::string>;

namespace {

const char* const begin = "handleBeginGesture";
const char* const drag = "handleDragGesture";
const char* const press = "handlePressGesture";
const char* const tap = "handleTapGesture";
const char* const end = "handleEndGesture";
const char* const multiBegin = "handleMultiBeginGesture";
const char* const multiEnd = "handleMultiEndGesture";
const char* const zoomGesture = "handleZoomGesture";
const char* const panGesture = "handlePanGesture";
const char* const detectedTap = "detectedTapGesture";
const char* const detectedPress = "detectedPressGesture";
const char* const detectedDrag = "detectedDragGesture";

// One step of a one-finger story; points are offsets in view points from
// where the finger starts.
struct Step {
    enum class Kind { Down, Move, Up, Wait } kind;
    Point offset;
    double seconds = 0;
};

Step down(Point offset = {}) { return {Step::Kind::Down, offset}; }
Step move(Point offset) { return {Step::Kind::Move, offset}; }
Step up(Point offset = {}) { return {Step::Kind::Up, offset}; }
Step wait(double seconds) { return {Step::Kind::Wait, {}, seconds}; }

class QVGenGuiBoardTouchTest : public BoardViewTest {
protected:
    void SetUp() override
    {
        BoardViewTest::SetUp();
        QVGenGuiUtils::resetZoomFactorForTesting();
        QVGenGuiBoard::setCursorTipHandler([this] { ++tips; });
    }
    void TearDown() override
    {
        QVGenGuiBoard::setCursorTipHandler(nullptr);
        engine::Settings::shared().reset();
        BoardViewTest::TearDown();
        QVGenGuiUtils::resetZoomFactorForTesting();
    }

    // The board at `scale` (0: the fit zoom) with the cursor tip already
    // shown and nothing recorded yet.
    TestBoard* showBoard(bool fingerMode, float scale = 1, bool solved = false, engine::Size window = {480, 800})
    {
        // A row of a table starts after a director reset, which forgets the
        // window.
        setWindow(window.width, window.height);
        QVGenGuiUtils::resetZoomFactorForTesting();
        board = open(15, 15, solved);
        view = show();
        QVGenGuiBoard::setDirectorHandlers([this] { ++pauses; }, [this] { ++plays; });
        view->zoom(scale > 0 ? scale : view->getInitialZoom(), Point(240, 240));
        view->isCursorTipPending = false;
        view->isFingerTap = fingerMode;
        view->gestures.clear();
        return view;
    }

    Point viewPointOf(Point boardPoint) const
    {
        return engine::Director::shared().convertToUI(view->convertToWorldSpace(boardPoint));
    }
    Point boardPointOf(Point viewPoint) const
    {
        return view->convertToNodeSpace(engine::Director::shared().convertToGL(viewPoint));
    }
    Point cursor() const { return view->getCursor()->getPosition(); }

    void touchDown(int id, Point at) { engine::TouchDispatcher::shared().touchBegan(id, at); }
    void touchMove(int id, Point at) { engine::TouchDispatcher::shared().touchMoved(id, at); }
    void touchUp(int id, Point at) { engine::TouchDispatcher::shared().touchEnded(id, at); }
    int tracked() const { return engine::TouchDispatcher::shared().getTrackedTouchCount(); }
    void pass(double seconds)
    {
        clock.advance(seconds);
        engine::Director::shared().mainLoop(static_cast<float>(seconds));
    }

    // Finger 1 through the steps, from `origin`.
    void play(const std::vector<Step>& steps, Point origin)
    {
        for (const Step& step : steps) {
            switch (step.kind) {
            case Step::Kind::Down: touchDown(1, origin + step.offset); break;
            case Step::Kind::Move: touchMove(1, origin + step.offset); break;
            case Step::Kind::Up: touchUp(1, origin + step.offset); break;
            case Step::Kind::Wait: pass(step.seconds); break;
            }
        }
    }

    engine::ManualClock clock;
    SizedBoard* board = nullptr;
    TestBoard* view = nullptr;
    int tips = 0;
    int pauses = 0;
    int plays = 0;
};

} // namespace

// --- one finger

TEST_F(QVGenGuiBoardTouchTest, OneFingerStoriesCallTheGestureOperationsInOrder)
{
    // Off the board: 340 view points below the cursor is below the grid.
    const Point offBoard(0, 340);
    struct Row {
        const char* name;
        bool fingerMode;
        TestBoard::Answers answers;
        std::vector<Step> steps;
        Names expected;
        float scale = 1;
    };
    const Names tapped = {begin, detectedTap, tap, end};
    const Names untapped = {begin, end};
    const Names pressed = {begin, detectedPress, press, end};
    TestBoard::Answers accepting;
    accepting.begin = accepting.press = accepting.drag = true;
    const Row rows[] = {
        // taps: under tapTime and within min(tapDistance, half a cell)
        {"quick tap, cursor mode", false, {}, {down(), wait(0.1), up()}, tapped},
        {"quick tap, finger mode", true, {}, {down(), wait(0.1), up()}, tapped},
        {"lift 15.5 points away is a tap", false, {}, {down(), wait(0.1), up({15.5f, 0})}, tapped},
        {"lift 16.5 points away is none", false, {}, {down(), wait(0.1), up({16.5f, 0})}, untapped},
        {"lift after tapTime is none", false, {}, {down(), wait(0.31), up()}, untapped},
        // at scale 3 half a cell is 48 points on screen: tapDistance rules
        {"lift 39.5 points away at scale 3 is a tap", false, {}, {down(), wait(0.1), up({39.5f, 0})}, tapped, 3},
        {"lift 40.5 points away at scale 3 is none", false, {}, {down(), wait(0.1), up({40.5f, 0})}, untapped, 3},
        {"the first move's jitter becomes the start", false, {}, {down(), move({3, 0}), up({3, 0})}, tapped},
        // 12 from the moved start, within 16 but not within 16 - 10
        {"the first move's length comes off the radius", false, {}, {down(), move({10, 0}), up({22, 0})}, untapped},
        // long press: fires after longPressDelay, the later lift is no tap
        {"long press, cursor mode", false, accepting, {down(), wait(0.2), wait(0.2), up()}, pressed},
        {"long press, finger mode", true, accepting, {down(), wait(0.2), wait(0.2), up()}, pressed},
        {"long press off the board, finger mode", true, accepting,
         {down(offBoard), wait(0.4), up(offBoard)}, {begin, detectedPress, end}},
        // beyond dragThreshold before the delay: no long press; the cursor
        // follows in cursor mode without a drag (no gesture is active)
        {"moved away, cursor mode", false, accepting,
         {down(), wait(0.05), move({5, 0}), move({35, 0}), wait(0.5), up({35, 0})}, untapped},
        {"moved away, finger mode drags at once", true, accepting,
         {down(), wait(0.05), move({5, 0}), move({35, 0}), wait(0.5), up({35, 0})},
         {begin, detectedDrag, detectedDrag, drag, end}},
        // a drag after an accepted long press starts once the finger left
        // the tap-candidate radius (20 - the first move's 5 = 15)
        {"long press then drag, cursor mode", false, accepting,
         {down(), wait(0.4), move({5, 0}), move({15, 0}), move({30, 0}), up({30, 0})},
         {begin, detectedPress, press, detectedDrag, detectedDrag, drag, end}},
        {"a move within dragThreshold keeps the long press", false, accepting,
         {down(), move({5, 0}), move({15, 0}), wait(0.4), up({15, 0})}, pressed},
        {"refused long press drags nothing", false, {},
         {down(), wait(0.4), move({5, 0}), move({15, 0}), move({30, 0}), up({30, 0})}, pressed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::AutoreleasePool scope;
        showBoard(row.fingerMode, row.scale);
        view->answers = row.answers;
        play(row.steps, viewPointOf(cursor()));
        EXPECT_EQ(view->gestureNames(), row.expected);
        EXPECT_FALSE(view->firstTouch);
        EXPECT_FALSE(view->isGestureActive);
        EXPECT_FALSE(view->isLongPressPending);
        engine::Director::shared().reset();
    }
}

TEST_F(QVGenGuiBoardTouchTest, GesturesActAtTheCursorInCursorModeAndUnderTheFingerInFingerMode)
{
    struct Row {
        bool fingerMode;
        Point expectedPoint;
        Point expectedCursorAtTap;
    };
    // The finger lands 40 right of and 5 below the cursor: board point
    // (280, 235), in the cell whose centre is (272, 240).
    const Row rows[] = {
        {false, {240, 240}, {240, 240}},
        {true, {280, 235}, {272, 240}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fingerMode ? "finger mode" : "cursor mode");
        engine::AutoreleasePool scope;
        showBoard(row.fingerMode);
        Point at = viewPointOf(cursor()) + Point(40, 5);
        touchDown(1, at);
        EXPECT_EQ(view->gesturePoint, row.expectedPoint);
        pass(0.1);
        touchUp(1, at);
        ASSERT_EQ(view->gestureNames(), (Names{begin, detectedTap, tap, end}));
        for (const auto& call : view->gestures) {
            SCOPED_TRACE(call.name);
            EXPECT_EQ(call.point, call.name == end ? row.expectedCursorAtTap : row.expectedPoint);
        }
        EXPECT_EQ(view->gestures[2].cursor, row.expectedCursorAtTap) << "the cursor is on the cell before the tap";
        EXPECT_EQ(cursor(), row.expectedCursorAtTap);
        engine::Director::shared().reset();
    }
}

TEST_F(QVGenGuiBoardTouchTest, FingerModeLongPressPutsTheCursorOnTheCellFirst)
{
    showBoard(true);
    view->answers.press = true;
    touchDown(1, viewPointOf({280, 235}));
    pass(0.2);
    EXPECT_TRUE(view->isLongPressPending);
    pass(0.2);
    ASSERT_EQ(view->gestureNames(), (Names{begin, detectedPress, press}));
    EXPECT_EQ(view->gestures[1].point, Point(280, 235));
    EXPECT_EQ(view->gestures[1].cursor, Point(240, 240)) << "told before anything moves";
    EXPECT_EQ(view->gestures[2].point, Point(280, 235));
    EXPECT_EQ(view->gestures[2].cursor, Point(272, 240));
    EXPECT_TRUE(view->isGestureActive);
    EXPECT_FALSE(view->isLongPressPending);
    pass(1);
    EXPECT_EQ(view->callsOf(press).size(), 1u) << "the long press runs once";
}

TEST_F(QVGenGuiBoardTouchTest, ALongPressOffTheBoardStaysPendingUntilTheFingerLifts)
{
    showBoard(true);
    Point at = viewPointOf({240, -100});
    touchDown(1, at);
    pass(0.4);
    EXPECT_EQ(view->gestureNames(), (Names{begin, detectedPress}));
    EXPECT_TRUE(view->isLongPressPending);
    EXPECT_EQ(cursor(), Point(240, 240));
    touchUp(1, at);
    EXPECT_FALSE(view->isLongPressPending);
}

TEST_F(QVGenGuiBoardTouchTest, CursorModeMovesTheCursorByTheFingersMotionAfterItsFirstMove)
{
    // At scale 2 a view point is half a board point.
    showBoard(false, 2);
    Point start = viewPointOf(cursor());
    touchDown(1, start);
    touchMove(1, start + Point(6, 0));
    EXPECT_EQ(cursor(), Point(240, 240)) << "the first move leaves the cursor";
    EXPECT_FLOAT_EQ(view->firstMoveOffset, 6);
    EXPECT_EQ(view->firstTouchStart, start + Point(6, 0));
    touchMove(1, start + Point(26, -10));
    EXPECT_EQ(cursor(), Point(250, 245));
    touchMove(1, start + Point(90, -10));
    EXPECT_EQ(cursor(), Point(282, 245));
    EXPECT_EQ(board->getSelectedCell()->getRow(), 7);
    EXPECT_EQ(board->getSelectedCell()->getCol(), 8) << "the selection follows the cursor";
    EXPECT_TRUE(view->callsOf(drag).empty());
    EXPECT_TRUE(view->callsOf(detectedDrag).empty());
}

TEST_F(QVGenGuiBoardTouchTest, ADragIsAnnouncedAtItsTargetBeforeTheCursorMovesAndHandledAfter)
{
    showBoard(false);
    view->answers.press = view->answers.drag = true;
    Point start = viewPointOf(cursor());
    touchDown(1, start);
    pass(0.4);
    touchMove(1, start + Point(5, 0));
    touchMove(1, start + Point(30, 0));
    ASSERT_EQ(view->gestureNames(), (Names{begin, detectedPress, press, detectedDrag, drag}));
    const auto& announced = view->gestures[3];
    EXPECT_EQ(announced.point, Point(265, 240));
    EXPECT_EQ(announced.cursor, Point(240, 240));
    const auto& handled = view->gestures[4];
    EXPECT_EQ(handled.point, Point(265, 240));
    EXPECT_EQ(handled.cursor, Point(265, 240));

    // A drag the family view gives up ends the drag calls for this touch.
    view->answers.drag = false;
    touchMove(1, start + Point(40, 0));
    touchMove(1, start + Point(50, 0));
    EXPECT_EQ(view->callsOf(drag).size(), 2u);
    EXPECT_EQ(cursor(), Point(285, 240)) << "the cursor still follows";
}

TEST_F(QVGenGuiBoardTouchTest, TheZeroRectangleAsCursorBoundsLetsTheCursorFollowTheFinger)
{
    // The product view sets the zero rectangle in finger mode; clamped to
    // it, every move would put the cursor and the drag target on (0, 0).
    struct Row {
        bool fingerMode;
        std::vector<Point> announced;
        std::vector<Point> dragged;
    };
    const Row rows[] = {
        // every move moves the cursor; the drag once out of the candidate radius
        {true, {{245, 240}, {270, 240}}, {{270, 240}}},
        // after the long press; the first move leaves the cursor
        {false, {{265, 240}}, {{265, 240}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fingerMode ? "finger mode" : "cursor mode");
        engine::AutoreleasePool scope;
        showBoard(row.fingerMode);
        view->setCursorBounds(engine::Rect());
        view->answers.begin = view->answers.press = view->answers.drag = true;
        Point start = viewPointOf(cursor());
        touchDown(1, start);
        if (!row.fingerMode)
            pass(0.4);
        touchMove(1, start + Point(5, 0));
        touchMove(1, start + Point(30, 0));
        std::vector<Point> announced, dragged;
        for (const auto& call : view->callsOf(detectedDrag))
            announced.push_back(call.point);
        for (const auto& call : view->callsOf(drag))
            dragged.push_back(call.point);
        EXPECT_EQ(announced, row.announced);
        EXPECT_EQ(dragged, row.dragged);
        EXPECT_EQ(cursor(), row.dragged.back());
        engine::Director::shared().reset();
    }
}

TEST_F(QVGenGuiBoardTouchTest, OneFingerPanStartsBeyondTwentyPointsAndLeavesTheCursor)
{
    showBoard(false, 2);
    view->isOneFingerPan = true;
    Point start = viewPointOf(cursor());
    Point position = view->getPosition();
    touchDown(1, start);
    touchMove(1, start + Point(5, 0));
    touchMove(1, start + Point(15, 0));
    EXPECT_TRUE(view->callsOf(panGesture).empty()) << "10 from the moved start";
    EXPECT_FALSE(view->isPanning);
    touchMove(1, start + Point(30, 4));
    touchMove(1, start + Point(40, 4));
    auto pans = view->callsOf(panGesture);
    ASSERT_EQ(pans.size(), 2u);
    EXPECT_POINT_NEAR(pans[0].delta, Point(15, -4)); // window points, y up
    EXPECT_POINT_NEAR(pans[1].delta, Point(10, 0));
    EXPECT_POINT_NEAR(view->getPosition(), position + Point(25, -4));
    EXPECT_EQ(cursor(), Point(240, 240));
    EXPECT_TRUE(view->isPanning);
    touchUp(1, start + Point(40, 4));
    EXPECT_FALSE(view->isPanning);
}

// --- two fingers

TEST_F(QVGenGuiBoardTouchTest, APinchZoomsOnlyBeyondTheDeadZoneAndKeepsTheFingersMidpoint)
{
    showBoard(false, 2);
    Point center = viewPointOf(cursor());
    Point pivot = boardPointOf(center);
    touchDown(1, center - Point(120, 0));
    touchDown(2, center + Point(120, 0));
    EXPECT_EQ(view->gestureNames(), (Names{begin, multiBegin, end}));
    EXPECT_FLOAT_EQ(view->pinchReferenceDistance, 240);

    // The fingers spread by 4 points per event, one finger at a time. The
    // motion is judged once both have moved (a pair step, every second
    // event here): the distance leaves the 12-point dead zone at the fourth
    // event (256).
    for (int step = 1; step <= 2; ++step) {
        float spread = 120 + 4 * step;
        touchMove(2, center + Point(spread, 0));
        if (step == 1) {
            EXPECT_EQ(view->gestureKind, 0) << "half of the pair's motion is not judged";
        }
        EXPECT_TRUE(view->callsOf(zoomGesture).empty());
        EXPECT_FALSE(view->isZooming);
        touchMove(1, center - Point(spread, 0));
        if (step == 1) {
            EXPECT_EQ(view->gestureKind, 2) << "classified as a pinch at the first pair step";
        }
    }
    auto zooms = view->callsOf(zoomGesture);
    ASSERT_EQ(zooms.size(), 1u);
    EXPECT_FLOAT_EQ(zooms[0].factor, 256.0f / 252.0f) << "the reference moved 12 towards the distance";
    EXPECT_TRUE(view->isZooming);

    for (int step = 3; step <= 8; ++step) {
        float spread = 120 + 4 * step;
        touchMove(2, center + Point(spread, 0));
        touchMove(1, center - Point(spread, 0));
    }
    EXPECT_EQ(view->callsOf(zoomGesture).size(), 7u) << "one zoom per pair step";
    EXPECT_NEAR(view->pinchFactor, 304.0f / 252.0f, 1e-5);
    EXPECT_NEAR(view->getScale(), 2 * 304.0f / 252.0f, 1e-4);
    // Each pair step zooms about the board point the pans have kept under
    // the fingers' midpoint, and each event's pan follows the midpoint: the
    // board point under the fingers stays there.
    Point under = boardPointOf(center);
    EXPECT_NEAR(under.x, pivot.x, 0.01);
    EXPECT_NEAR(under.y, pivot.y, 0.01);

    touchUp(1, center - Point(152, 0));
    EXPECT_FALSE(view->isZooming);
    EXPECT_TRUE(view->isPanning) << "the remaining finger pans";
}

TEST_F(QVGenGuiBoardTouchTest, APairMovingTogetherPansAndASpreadZoomsWhateverTheStepSize)
{
    // The dispatcher hands over one finger per event. Judged event by event,
    // a pair moving together along the line between the fingers looks like
    // one finger moving towards the other: a pinch, once the step is larger
    // than the dead zone. The motion is judged on the pair instead.
    //
    // A phone of 1080 x 1920 (zoom factor 3.375: dead zone 27, zoom limits
    // 1.79 to 8.1) at scale 5, the board 2400 points wide and placed so it
    // can pan every way. The fingers start 400 apart on a line across the
    // screen; each moves `step` times its row's direction per event, for two
    // rounds; a finger without motion sends nothing, as a resting finger
    // does.
    struct Row {
        const char* name;
        Point first, second; // direction of each finger's motion
        bool secondReportsFirst;
    };
    const Row rows[] = {
        // moving together: a pan, never a zoom
        {"together along the axis", {1, 0}, {1, 0}, false},
        {"together along the axis, the second finger reporting first", {1, 0}, {1, 0}, true},
        {"together along the axis, backwards", {-1, 0}, {-1, 0}, false},
        {"together across the axis", {0, 1}, {0, 1}, false},
        {"together diagonally", {1, -1}, {1, -1}, true},
        // apart and together: a zoom by the reference-distance rule
        {"spread", {-1, 0}, {1, 0}, false},
        {"pinch", {1, 0}, {-1, 0}, true},
        {"spread by one finger, the other resting", {0, 0}, {1, 0}, false},
        {"pinch by one finger, the other resting", {-1, 0}, {0, 0}, false},
    };
    const float steps[] = {5, 10, 20, 40, 60};
    const int rounds = 2;
    const engine::Size window{1080, 1920};
    const float deadZone = 8 * 1080.0f / 320;

    for (const Row& row : rows) {
        for (float step : steps) {
            SCOPED_TRACE(std::string(row.name) + ", step " + std::to_string(static_cast<int>(step)));
            engine::AutoreleasePool scope;
            showBoard(false, 5, false, window);
            view->pan(Point(-660, -240), nullptr);
            Point position = view->getPosition();
            Point a(340, 900), b(740, 900);
            touchDown(1, a);
            touchDown(2, b);
            view->gestures.clear();
            for (int round = 0; round < rounds; ++round) {
                Point nextA = a + row.first * step, nextB = b + row.second * step;
                if (row.secondReportsFirst && nextB != b)
                    touchMove(2, nextB);
                if (nextA != a)
                    touchMove(1, nextA);
                if (!row.secondReportsFirst && nextB != b)
                    touchMove(2, nextB);
                a = nextA;
                b = nextB;
            }

            bool together = row.first == row.second;
            if (together) {
                EXPECT_FALSE(view->isZooming);
                EXPECT_TRUE(view->callsOf(zoomGesture).empty());
                EXPECT_FLOAT_EQ(view->getScale(), 5);
                Point moved = row.first * (step * rounds);
                EXPECT_POINT_NEAR(view->getPosition(), position + Point(moved.x, -moved.y));
            } else {
                // The Part's figures: no zoom inside the dead zone; beyond
                // it the reference moves by the zone towards the distance,
                // and the scale follows distance / reference.
                float distance = (b - a).length();
                float expected = 5;
                if (std::fabs(distance - 400) > deadZone) {
                    float reference = 400 + (distance > 400 ? deadZone : -deadZone);
                    expected = std::fmin(view->getMaxZoom(), std::fmax(view->getMinZoom(), 5 * distance / reference));
                }
                EXPECT_EQ(view->isZooming, expected != 5);
                EXPECT_NEAR(view->getScale(), expected, 1e-3f * expected);
            }
            touchUp(1, a);
            touchUp(2, b);
            engine::Director::shared().reset();
        }
    }
}

TEST_F(QVGenGuiBoardTouchTest, TwoFingersPanFromTheFitZoomOnAndNeverBelowIt)
{
    struct Row {
        const char* name;
        float scale; // 0: the fit zoom
        bool pans;
        Point moved;
    };
    const Row rows[] = {
        {"above the fit zoom the board follows the midpoint", 2, true, {0, -20}},
        {"at the fit zoom it pans, held in place by its bounds", 0, true, {0, 0}},
        {"below the fit zoom it does not pan", 0.8f, false, {0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::AutoreleasePool scope;
        showBoard(false, row.scale);
        float scale = view->getScale();
        Point position = view->getPosition();
        Point center = viewPointOf(cursor());
        Point a = center - Point(120, 0), b = center + Point(120, 0);
        touchDown(1, a);
        touchDown(2, b);
        // Both fingers 20 points down the screen, one at a time.
        for (int step = 1; step <= 2; ++step) {
            touchMove(1, a + Point(0, 10.0f * step));
            touchMove(2, b + Point(0, 10.0f * step));
        }
        auto pans = view->callsOf(panGesture);
        ASSERT_EQ(pans.size(), row.pans ? 4u : 0u);
        for (const auto& pan : pans)
            EXPECT_POINT_NEAR(pan.delta, Point(0, -5)); // half of one finger's motion, y up
        EXPECT_TRUE(view->callsOf(zoomGesture).empty());
        EXPECT_FLOAT_EQ(view->getScale(), scale);
        EXPECT_POINT_NEAR(view->getPosition(), position + row.moved);
        engine::Director::shared().reset();
    }
}

TEST_F(QVGenGuiBoardTouchTest, AfterTheFirstFingerOfAPairLiftsTheOtherPansAndCannotTap)
{
    showBoard(false, 2);
    Point center = viewPointOf(cursor());
    Point a = center - Point(60, 0), b = center + Point(60, 0);
    touchDown(1, a);
    touchDown(2, b);
    touchMove(1, a + Point(0, 10)); // the pair pans from its first move on
    touchUp(1, a + Point(0, 10));
    EXPECT_EQ(view->firstTouch.get(), engine::TouchDispatcher::shared().getTouch(2));
    EXPECT_FALSE(view->secondTouch);
    EXPECT_TRUE(view->isPanning) << "still tracking a finger";
    Point position = view->getPosition();

    touchMove(2, b + Point(0, 10)); // its first move: a new start
    touchMove(2, b + Point(0, 20));
    touchMove(2, b + Point(0, 30));
    touchUp(2, b + Point(0, 30));
    EXPECT_EQ(view->gestureNames(),
              (Names{begin, multiBegin, end, panGesture, multiEnd, panGesture, panGesture, end}));
    EXPECT_EQ(view->getPosition(), position + Point(0, -20));
    EXPECT_EQ(cursor(), Point(240, 240));
    EXPECT_FALSE(view->isPanning);
}

TEST_F(QVGenGuiBoardTouchTest, ASecondFingerDownEndsTheSingleFingerGesture)
{
    showBoard(true);
    view->answers.begin = view->answers.end = true;
    Point center = viewPointOf(cursor());
    touchDown(1, center);
    EXPECT_TRUE(view->isGestureActive);
    EXPECT_TRUE(view->isLongPressPending);
    touchDown(2, center + Point(100, 0));
    EXPECT_EQ(view->gestureNames(), (Names{begin, multiBegin, end}));
    EXPECT_FALSE(view->isGestureActive);
    EXPECT_FALSE(view->isLongPressPending);
    pass(0.5);
    EXPECT_TRUE(view->callsOf(press).empty());
    touchUp(2, center + Point(100, 0));
    touchUp(1, center);
    EXPECT_EQ(view->gestureNames(), (Names{begin, multiBegin, end, multiEnd, end}))
        << "the remaining finger's lift is no tap";
}

// --- refusals

TEST_F(QVGenGuiBoardTouchTest, RefusesAThirdFingerAndATouchItAlreadyTracks)
{
    showBoard(false);
    Point center = viewPointOf(cursor());
    touchDown(1, center);
    EXPECT_FALSE(view->onTouchBegan(view->firstTouch.get()));
    touchDown(2, center + Point(50, 0));
    Names before = view->gestureNames();
    touchDown(3, center + Point(100, 0));
    EXPECT_EQ(tracked(), 2);
    EXPECT_EQ(view->gestureNames(), before);
    EXPECT_EQ(plays, 2);
}

TEST_F(QVGenGuiBoardTouchTest, ARefusedSecondFingerLeavesTheSingleFingerGesture)
{
    showBoard(false);
    view->answers.multiBegin = false;
    Point center = viewPointOf(cursor());
    touchDown(1, center);
    touchDown(2, center + Point(50, 0));
    EXPECT_EQ(tracked(), 1);
    EXPECT_FALSE(view->secondTouch);
    EXPECT_TRUE(view->isLongPressPending);
    pass(0.4);
    EXPECT_EQ(view->gestureNames(), (Names{begin, multiBegin, detectedPress, press}));
}

TEST_F(QVGenGuiBoardTouchTest, RefusesTouchesWhileAZoomOrPanIsAnimated)
{
    showBoard(false);
    engine::Array* actions = engine::Array::create();
    view->zoom(3, Point(), actions);
    view->runAction(engine::Spawn::createWithArray(actions));
    touchDown(1, viewPointOf(cursor()));
    EXPECT_EQ(tracked(), 0);
    EXPECT_FALSE(view->firstTouch);
    EXPECT_TRUE(view->gestures.empty());
    pass(0.5);
    touchDown(1, viewPointOf(cursor()));
    EXPECT_EQ(tracked(), 1) << "taken once the animation is over";
}

TEST_F(QVGenGuiBoardTouchTest, ASolvedBoardClaimsTouchesAndMakesNothingOfThem)
{
    showBoard(false, 1, true);
    Point center = viewPointOf(cursor());
    touchDown(1, center);
    touchDown(2, center + Point(50, 0));
    EXPECT_EQ(tracked(), 2) << "claimed, so nothing behind the board gets them";
    EXPECT_FALSE(view->firstTouch);
    touchMove(1, center + Point(30, 0));
    pass(0.5);
    touchUp(1, center + Point(30, 0));
    touchUp(2, center + Point(50, 0));
    EXPECT_TRUE(view->gestures.empty());
    EXPECT_EQ(cursor(), Point(240, 240));
    EXPECT_EQ(plays, 0);
    EXPECT_EQ(pauses, 2) << "every ending touch lets the director pause";
}

TEST_F(QVGenGuiBoardTouchTest, TheFirstTouchNearTheCursorShowsTheTipOnceAndIsRefused)
{
    // The tip square's half side at scale 1: 32 / 1.5 + 10 = 31.33 board points.
    struct Row {
        const char* name;
        Point offset;
        bool shown;
    };
    const Row rows[] = {
        {"right of the cursor, inside", {31, 0}, true},
        {"above the cursor, inside", {0, -31}, true},
        {"in the corner, inside", {-31, 31}, true},
        {"just outside", {32, 0}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::AutoreleasePool scope;
        tips = 0;
        showBoard(false);
        view->isCursorTipPending = true;
        Point at = viewPointOf(cursor()) + row.offset;
        touchDown(1, at);
        EXPECT_EQ(tips, row.shown ? 1 : 0);
        EXPECT_EQ(tracked(), row.shown ? 0 : 1);
        EXPECT_EQ(view->isCursorTipPending, !row.shown);
        EXPECT_EQ(view->gestureNames(), row.shown ? Names{} : Names{begin});
        engine::Settings::shared().reset();
        EXPECT_EQ(engine::Settings::shared().getBoolForKey("CursorTipWasShown", false), row.shown)
            << "written through to the settings file";
        if (row.shown) {
            touchDown(1, at);
            EXPECT_EQ(tips, 1) << "once only";
            EXPECT_EQ(tracked(), 1);
        }
        engine::Director::shared().reset();
        engine::Settings::shared().setBoolForKey("CursorTipWasShown", false);
        engine::Settings::shared().flush();
    }
}

// --- faults the recognition guards against

TEST_F(QVGenGuiBoardTouchTest, FingersOnOnePointNeitherPoisonTheClassificationNorJumpTheZoom)
{
    showBoard(false, 2);
    Point center = viewPointOf(cursor());
    touchDown(1, center);
    touchDown(2, center + Point(10, 0));

    // Finger 1 rests, so every second move of finger 2 is a pair step.
    // The fingers meet: no direction from their midpoint, all translation.
    touchMove(2, center + Point(5, 0));
    touchMove(2, center);
    EXPECT_TRUE(std::isfinite(view->smoothedRadial));
    EXPECT_TRUE(std::isfinite(view->smoothedTangential));
    EXPECT_EQ(view->gestureKind, 1);

    // Spreading again is still recognised as a pinch, and zooms.
    touchMove(2, center + Point(20, 0));
    touchMove(2, center + Point(30, 0));
    auto zooms = view->callsOf(zoomGesture);
    ASSERT_EQ(zooms.size(), 1u);
    EXPECT_NEAR(zooms[0].factor, 30.0f / 22.0f, 1e-5);
    float scale = view->getScale();

    // Meeting again gives no factor of 0 or infinity: the scale holds, and
    // spreading again does not jump to a zoom limit.
    touchMove(2, center + Point(15, 0));
    touchMove(2, center);
    EXPECT_EQ(view->callsOf(zoomGesture).size(), 2u) << "a zoom step with the fingers on one point";
    EXPECT_FLOAT_EQ(view->getScale(), scale);
    EXPECT_GT(view->pinchReferenceDistance, 0);
    EXPECT_GT(view->pinchFactor, 0);
    EXPECT_TRUE(std::isfinite(view->pinchFactor));
    touchMove(2, center + Point(5, 0));
    touchMove(2, center + Point(10, 0));
    EXPECT_TRUE(std::isfinite(view->getScale()));
    EXPECT_LT(view->getScale(), view->getMaxZoom());
    EXPECT_GT(view->getScale(), view->getMinZoom());
}

TEST_F(QVGenGuiBoardTouchTest, ATouchClaimedButNotTrackedMovesNothing)
{
    showBoard(false, 2, true);
    Point center = viewPointOf(cursor());
    touchDown(1, center + Point(-60, 0)); // claimed by the solved board
    board->solved = false;
    view->isOneFingerPan = true;
    touchDown(2, center);
    touchMove(2, center + Point(5, 0));
    touchMove(2, center + Point(30, 0));
    ASSERT_EQ(view->callsOf(panGesture).size(), 1u);
    touchMove(1, center + Point(-90, 0));
    EXPECT_EQ(view->gestureNames(), (Names{begin, panGesture})) << "finger 1 is not one the board follows";
    EXPECT_EQ(cursor(), Point(240, 240));
}

// --- closing and destruction

TEST_F(QVGenGuiBoardTouchTest, ClosingEndsTrackedTouchesAsCancelled)
{
    showBoard(false, 2);
    Point center = viewPointOf(cursor());
    touchDown(1, center - Point(60, 0));
    touchDown(2, center + Point(60, 0));
    engine::NotificationCenter::shared().postNotification(NOTIFY_SYSTEM_APP_CLOSING);
    EXPECT_EQ(view->gestureNames(), (Names{begin, multiBegin, end, multiEnd, end}));
    EXPECT_FALSE(view->firstTouch);
    EXPECT_FALSE(view->secondTouch);
    EXPECT_FALSE(view->isPanning);

    // The fingers are still on the glass; their later events find nothing.
    view->gestures.clear();
    touchMove(1, center);
    touchMove(2, center + Point(100, 0));
    touchUp(1, center);
    touchUp(2, center + Point(100, 0));
    EXPECT_TRUE(view->gestures.empty());
    EXPECT_EQ(cursor(), Point(240, 240));
}

TEST_F(QVGenGuiBoardTouchTest, AQuickTouchEndedByTheClosingIsNoTap)
{
    // The closing writes the save and the history first; a tap made of the
    // finger it cuts short would change a cell after them.
    showBoard(false, 2);
    Point center = viewPointOf(cursor());
    touchDown(1, center);
    engine::NotificationCenter::shared().postNotification(NOTIFY_SYSTEM_APP_CLOSING);
    EXPECT_EQ(view->gestureNames(), (Names{begin, end}));
    EXPECT_FALSE(view->firstTouch);

    // The flag is only for that end: the next quick touch taps again.
    view->gestures.clear();
    touchDown(2, center);
    touchUp(2, center);
    EXPECT_EQ(view->gestureNames(), (Names{begin, detectedTap, tap, end}));
}

TEST_F(QVGenGuiBoardTouchTest, LosingItsTouchesToTheDispatcherEndsThemAsCancelled)
{
    // The dispatcher drops the view's touches without an end event; the
    // view must not go on believing two fingers are down.
    struct Row {
        const char* name;
        void (*lose)(TestBoard*);
        void (*restore)(TestBoard*);
    };
    const Row rows[] = {
        {"touches disabled", [](TestBoard* board) { board->setTouchEnabled(false); },
         [](TestBoard* board) { board->setTouchEnabled(true); }},
        {"a scene shown over the board", [](TestBoard*) { engine::Director::shared().pushScene(engine::Scene::create()); },
         [](TestBoard*) { engine::Director::shared().popScene(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::AutoreleasePool scope;
        showBoard(false);
        Point center = viewPointOf(cursor());
        touchDown(1, center - Point(60, 0));
        touchDown(2, center + Point(60, 0));
        row.lose(view);
        EXPECT_EQ(tracked(), 0);
        EXPECT_EQ(view->gestureNames(), (Names{begin, multiBegin, end, multiEnd, end}));
        EXPECT_FALSE(view->firstTouch);
        EXPECT_FALSE(view->secondTouch);

        row.restore(view);
        view->gestures.clear();
        touchDown(3, center - Point(60, 0));
        EXPECT_EQ(view->gestureNames(), (Names{begin})) << "a first finger again";
        engine::Director::shared().reset();
    }
}

TEST_F(QVGenGuiBoardTouchTest, ADestroyedViewLetsGoOfItsTouches)
{
    open(15, 15);
    engine::RefPtr<engine::Touch> first = engine::Touch::create(1, {100, 100});
    engine::RefPtr<engine::Touch> second = engine::Touch::create(2, {200, 100});
    unsigned held = first->getReferenceCount();
    {
        engine::AutoreleasePool inner;
        TestBoard* doomed = TestBoard::create();
        doomed->isCursorTipPending = false;
        ASSERT_TRUE(doomed->onTouchBegan(first));
        ASSERT_TRUE(doomed->onTouchBegan(second));
        EXPECT_EQ(first->getReferenceCount(), held + 1);
    }
    EXPECT_EQ(first->getReferenceCount(), held);
    EXPECT_EQ(second->getReferenceCount(), held);
}
