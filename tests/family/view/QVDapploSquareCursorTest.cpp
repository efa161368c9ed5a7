/*
 * Checks the square cursor node at two levels. The first tests ask its getters and its static
 * width functions for geometry, colour, opacity and line widths, with nothing drawn. The later
 * ones draw it under a parent on a 100 × 100 canvas, then either measure runs of pure red pixels
 * or read the draw state left behind. The tests share the engine's director, which the fixture
 * sets up before each test and resets after it.
 */
#include "family/view/QVDapploSquareCursor.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/scene/Director.h"
#include "tests/family/view/ViewNodeTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Point;
using engine::Rect;
using view_node_testing::columnRun;
using view_node_testing::countPixels;
using view_node_testing::drawUnderParent;
using view_node_testing::rowRun;

namespace {

// Full red at full opacity, so a covered pixel can be compared exactly with redPixel.
constexpr engine::Color3B red{255, 0, 0};
constexpr engine::Color4B redPixel{255, 0, 0, 255};
// The frame the board view gives its cursor: 32 points centred on the
// cursor's position.
const Rect cursorFrame(-16, -16, 32, 32);

// The pool is a member, so it exists before SetUp and is destroyed only after TearDown has reset
// the director.
class QVDapploSquareCursorTest : public testing::Test {
protected:
    // The same size as the canvases below, so positions such as (50, 50) are the middle of both.
    void SetUp() override { engine::Director::shared().setFrameSize({100, 100}); }
    void TearDown() override { engine::Director::shared().reset(); }
    engine::AutoreleasePool pool;
};

} // namespace

TEST_F(QVDapploSquareCursorTest, CreationShowsTheFrameOnlyOpaqueInTheGivenColour)
{
    QVDapploSquareCursor* cursor = QVDapploSquareCursor::create(cursorFrame, red);
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(cursor->getIsBounded());
    EXPECT_EQ(cursor->getBoundingOffset(), 0);
    EXPECT_TRUE(cursor->getShowFrame());
    EXPECT_FALSE(cursor->getShowCenter());
    EXPECT_FALSE(cursor->getCenterMode2());
    EXPECT_EQ(cursor->getColor(), red);
    EXPECT_EQ(cursor->getOpacity(), 255);

    // The getter returns a bare pointer, so the four points are copied into a vector to compare
    // them at once. They run round the outline, each corner sharing a side with the next.
    const Point* corners = cursor->getCorners();
    EXPECT_EQ(std::vector<Point>(corners, corners + 4),
              (std::vector<Point>{{-16, -16}, {-16, 16}, {16, 16}, {16, -16}}));
    EXPECT_EQ(cursor->getCenter(), Point(0, 0));
    // Two end points of the horizontal stroke, then two of the vertical one, each 6 from the
    // centre.
    const Point* cross = cursor->getCrossPoints();
    EXPECT_EQ(std::vector<Point>(cross, cross + 4), (std::vector<Point>{{-6, 0}, {6, 0}, {0, -6}, {0, 6}}));
}

TEST_F(QVDapploSquareCursorTest, SetFrameRecomputesCornersCentreAndCross)
{
    QVDapploSquareCursor* cursor = QVDapploSquareCursor::create(cursorFrame, red);
    // Off the origin and not square, so mixing up width and height would show. The far corner is
    // (10 + 30, 20 + 40) = (40, 60) and the centre (10 + 15, 20 + 20) = (25, 40). The plus keeps
    // its arm of 6 whatever the frame's size: 25 - 6 = 19 and 40 + 6 = 46.
    cursor->setFrame(Rect(10, 20, 30, 40));
    const Point* corners = cursor->getCorners();
    EXPECT_EQ(std::vector<Point>(corners, corners + 4),
              (std::vector<Point>{{10, 20}, {10, 60}, {40, 60}, {40, 20}}));
    EXPECT_EQ(cursor->getCenter(), Point(25, 40));
    const Point* cross = cursor->getCrossPoints();
    EXPECT_EQ(std::vector<Point>(cross, cross + 4), (std::vector<Point>{{19, 40}, {31, 40}, {25, 34}, {25, 46}}));
}

// Each update multiplies into the value the previous one left, so the calls compound and their
// order matters.
TEST_F(QVDapploSquareCursorTest, DisplayedUpdatesMultiplyTheStoredValues)
{
    QVDapploSquareCursor* cursor = QVDapploSquareCursor::create(cursorFrame, red);
    cursor->updateDisplayedOpacity(128);
    EXPECT_EQ(cursor->getOpacity(), 128) << "255 × 128 / 255";
    cursor->updateDisplayedOpacity(128);
    EXPECT_EQ(cursor->getOpacity(), 64) << "128 × 128 / 255 = 64.25, truncated";
    EXPECT_EQ(cursor->getDisplayedOpacity(), 64);

    // Setting a colour starts afresh. Per channel, 255 × 128 / 255 = 128, 128 × 255 / 255 = 128
    // and 10 × 0 = 0; the second update then takes both 128s to 64.
    cursor->setColor({255, 128, 10});
    cursor->updateDisplayedColor({128, 255, 0});
    EXPECT_EQ(cursor->getColor(), (engine::Color3B{128, 128, 0}));
    cursor->updateDisplayedColor({128, 128, 255});
    EXPECT_EQ(cursor->getDisplayedColor(), (engine::Color3B{64, 64, 0}));

    // A plain set replaces the compounded 64, and the displayed value follows at once.
    cursor->setOpacity(200);
    EXPECT_EQ(cursor->getDisplayedOpacity(), 200);
}

// The setters are called with true first, so the checks prove that the requests are ignored and
// not merely that the defaults are false.
TEST_F(QVDapploSquareCursorTest, CascadingAndOpacityModifyingColourStayOff)
{
    QVDapploSquareCursor* cursor = QVDapploSquareCursor::create(cursorFrame, red);
    cursor->setCascadeOpacityEnabled(true);
    cursor->setCascadeColorEnabled(true);
    cursor->setOpacityModifyRGB(true);
    EXPECT_FALSE(cursor->isCascadeOpacityEnabled());
    EXPECT_FALSE(cursor->isCascadeColorEnabled());
    EXPECT_FALSE(cursor->isOpacityModifyRGB());
}

TEST_F(QVDapploSquareCursorTest, LineWidthsFollowTheScaleOnScreen)
{
    struct Case {
        const char* name;
        float scale;
        float frame;
        float cross;
    };
    // The frame's width is 3 × scale, rounded and then held between 2 and 8: 0.83 gives 2.49 and
    // so 2, 0.84 gives 2.52 and so 3, and 10 gives 30, cut to 8. The plus has only two widths, 1
    // or 2, switching at 0.8.
    const Case cases[] = {
        {"far out: never below 2", 0.1f, 2, 1},
        {"half", 0.5f, 2, 1},
        {"0.75: the thin plus", 0.75f, 2, 1},
        {"0.8 in single precision is above 0.8", 0.8f, 2, 2},
        {"0.83 rounds down", 0.83f, 2, 2},
        {"0.84 rounds up", 0.84f, 3, 2},
        {"one", 1, 3, 2},
        {"1.5: 4.5 rounds away from zero", 1.5f, 5, 2},
        {"2.5: 7.5 rounds to 8", 2.5f, 8, 2},
        {"never above 8", 10, 8, 2},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(QVDapploSquareCursor::frameLineWidthForScale(row.scale), row.frame);
        EXPECT_EQ(QVDapploSquareCursor::crossLineWidthForScale(row.scale), row.cross);
    }
}

// The ancestors first cancel out (2 × 0.5 = 1), leaving the cursor's own 0.75. Raising the root to
// 4 gives 4 × 0.5 × 0.75 = 1.5, so a change two levels up must reach the result.
TEST_F(QVDapploSquareCursorTest, ScaleOnScreenMultipliesEveryAncestor)
{
    engine::Node* root = engine::Node::create();
    root->setScale(2);
    engine::Node* parent = engine::Node::create();
    parent->setScale(0.5f);
    root->addChild(parent);
    QVDapploSquareCursor* cursor = QVDapploSquareCursor::create(cursorFrame, red);
    cursor->setScale(0.75f);
    EXPECT_EQ(cursor->getScaleOnScreen(), 0.75f);
    parent->addChild(cursor);
    EXPECT_EQ(cursor->getScaleOnScreen(), 0.75f);
    root->setScale(4);
    EXPECT_EQ(cursor->getScaleOnScreen(), 1.5f);
}

// The cursor drawn at (50, 50) under a parent of the given scale: each side
// of the frame and each stroke of the plus is measured across its middle.
TEST_F(QVDapploSquareCursorTest, FrameAndPlusAreDrawnWithWidthsFromTheScaleOnScreen)
{
    struct Case {
        const char* name;
        float parentScale;
        float contentScale;
        int frameWidth; // pixels
        int crossWidth;
    };
    // Pixel widths are the widths for the total scale times the content scale factor: 3 × 2 = 6
    // and 2 × 2 = 4 in the last row. The positions do not move with that factor.
    const Case cases[] = {
        {"scale 1", 1, 1, 3, 2},
        {"total scale 0.5", 0.5f, 1, 2, 1},
        {"content scale factor 2", 1, 2, 6, 4},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        engine::Director::shared().setContentScaleFactor(row.contentScale);
        engine::Canvas canvas(100, 100);
        QVDapploSquareCursor* cursor = QVDapploSquareCursor::create(cursorFrame, red);
        cursor->setShowCenter(true);
        drawUnderParent(canvas, cursor, {50, 50}, row.parentScale);

        const double half = 16 * row.parentScale, arm = 6 * row.parentScale;
        // A row and a column through the sides, clear of the plus.
        const int side = static_cast<int>(50 - half * 5 / 8);
        // Splitting each line at 50 leaves one side in each half, so every run belongs to a single
        // side.
        const auto left = rowRun(canvas, side, 0, 50, redPixel), right = rowRun(canvas, side, 50, 100, redPixel);
        const auto bottom = columnRun(canvas, side, 0, 50, redPixel), top = columnRun(canvas, side, 50, 100, redPixel);
        EXPECT_EQ(left.count, row.frameWidth) << left;
        EXPECT_NEAR(left.centre, 50 - half, 0.5) << left;
        EXPECT_EQ(right.count, row.frameWidth) << right;
        EXPECT_NEAR(right.centre, 50 + half, 0.5) << right;
        EXPECT_EQ(bottom.count, row.frameWidth) << bottom;
        EXPECT_NEAR(bottom.centre, 50 - half, 0.5) << bottom;
        EXPECT_EQ(top.count, row.frameWidth) << top;
        EXPECT_NEAR(top.centre, 50 + half, 0.5) << top;

        // A column through the horizontal stroke and a row through the
        // vertical one, clear of the other stroke and of the frame.
        const int across = static_cast<int>(50 - arm / 2);
        // At scale 1 this window is 42 to 58, which holds the plus but leaves out the frame.
        const int from = static_cast<int>(50 - half / 2), to = static_cast<int>(50 + half / 2);
        const auto horizontal = columnRun(canvas, across, from, to, redPixel);
        const auto vertical = rowRun(canvas, across, from, to, redPixel);
        EXPECT_EQ(horizontal.count, row.crossWidth) << horizontal;
        EXPECT_NEAR(horizontal.centre, 50, 0.5) << horizontal;
        EXPECT_EQ(vertical.count, row.crossWidth) << vertical;
        EXPECT_NEAR(vertical.centre, 50, 0.5) << vertical;
        // The arms end 6 points from the centre.
        const int armEnd = static_cast<int>(50 - arm);
        // At scale 1 the arm starts at pixel 44: full width there, nothing at 43.
        EXPECT_EQ(columnRun(canvas, armEnd, from, to, redPixel).count, row.crossWidth);
        EXPECT_EQ(columnRun(canvas, armEnd - 1, from, to, redPixel).count, 0);
        EXPECT_EQ(rowRun(canvas, armEnd, from, to, redPixel).count, row.crossWidth);
        EXPECT_EQ(rowRun(canvas, armEnd - 1, from, to, redPixel).count, 0);
    }
}

TEST_F(QVDapploSquareCursorTest, FrameSetsTheDrawColourOpacityAndPointSize)
{
    engine::Canvas canvas(100, 100);
    QVDapploSquareCursor* cursor = QVDapploSquareCursor::create(cursorFrame, {0, 51, 255});
    cursor->setOpacity(102);
    drawUnderParent(canvas, cursor, {50, 50});
    // The draw state outlasts the draw call, so it can be read here. The plus is hidden by
    // default, so the width of 3 is the frame's.
    EXPECT_EQ(engine::draw::getDrawColor(), (engine::Color4F{0, 51 / 255.0f, 1, 102 / 255.0f}));
    EXPECT_EQ(engine::draw::getLineWidth(), 3);
    EXPECT_EQ(engine::draw::getPointSize(), 3);
}

TEST_F(QVDapploSquareCursorTest, CentreModeTwoDrawsADotOfRadiusSix)
{
    engine::Canvas canvas(100, 100);
    QVDapploSquareCursor* cursor = QVDapploSquareCursor::create(cursorFrame, red);
    cursor->setShowFrame(false);
    cursor->setShowCenter(true);
    cursor->setCenterMode2(true);
    drawUnderParent(canvas, cursor, {50, 50});
    EXPECT_EQ(engine::draw::getLineWidth(), 1);
    const auto across = rowRun(canvas, 50, 0, 100, redPixel);
    // A radius of 6 gives 12 pixels across, with one pixel allowed for the round edge.
    EXPECT_NEAR(across.count, 12, 1) << across;
    EXPECT_NEAR(across.centre, 50, 0.5) << across;
    // About 4.2 from the centre, so within the radius but beyond where the strokes of a plus would
    // reach.
    EXPECT_EQ(canvas.pixelAt(53, 53), redPixel) << "inside the dot, off the axes";
    EXPECT_EQ(canvas.pixelAt(34, 50), (engine::Color4B{})) << "no frame";
}

TEST_F(QVDapploSquareCursorTest, NothingShownDrawsNothing)
{
    engine::Canvas canvas(100, 100);
    QVDapploSquareCursor* cursor = QVDapploSquareCursor::create(cursorFrame, red);
    // The centre is already off after creation, so hiding the frame leaves nothing to draw.
    cursor->setShowFrame(false);
    drawUnderParent(canvas, cursor, {50, 50});
    EXPECT_EQ(countPixels(canvas, redPixel), 0);
}
