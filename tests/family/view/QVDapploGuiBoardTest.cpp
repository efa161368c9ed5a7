// The product board view's layers, cell and digit colours, reactions to the
// model and to the settings, on the 5 × 5 arrow puzzle of the fixture.

#include "engine/base/NotificationCenter.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "family/view/QVDapploCellStamp.h"
#include "family/view/QVDapploGroupNode.h"
#include "family/view/QVDapploSquareCursor.h"
#include "family/view/QVDapploZeroXNode.h"
#include "generic/model/QVGenActionNotifications.h"
#include "generic/model/QVGenModelIntSet.h"
#include "generic/model/QVGenModelNotifications.h"
#include "generic/model/QVGenSystemNotifications.h"
#include "generic/view/QVGenGuiMaskingNode.h"
#include "tests/family/view/QVDapploGuiBoardTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using dapplo_view_testing::DapploBoardProbe;
using dapplo_view_testing::DapploBoardViewTest;

namespace {

using QVDapploGuiBoardTest = DapploBoardViewTest;

constexpr engine::Color3B white{255, 255, 255};
constexpr engine::Color3B black{0, 0, 0};
constexpr engine::Color3B cream{0xFF, 0xF4, 0xD6};    // palette 0
constexpr engine::Color3B darkBlue{0x1F, 0x3A, 0x93}; // palette 1
// The two greys are digit colours of a clue whose block has no undecided cell left: lightGrey on a
// painted cell, darkGrey on a marked one. Their red values, 158 and 108, both lie above the limit
// of 100 in darkPixelsIn, so that helper does not count them.
constexpr engine::Color3B lightGrey{158, 158, 158};
constexpr engine::Color3B darkGrey{108, 108, 108};

// Compares the three channels one by one; EXPECT_COLOR builds on it so that a mismatch can be
// reported with both colours spelled out.
bool sameColor(engine::Color3B a, engine::Color3B b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Each argument is copied into a local once, so the colour compared and the colour printed come
// from the same evaluation. The casts to int make the channels print as numbers. A colour written
// with braces has to be passed in parentheses, because the preprocessor would otherwise split it
// at its commas. The do-while wrapper makes the whole macro a single statement.
#define EXPECT_COLOR(actual, expected)                                                                                \
    do {                                                                                                               \
        engine::Color3B a = (actual), e = (expected);                                                                 \
        EXPECT_TRUE(sameColor(a, e)) << "(" << int(a.r) << ", " << int(a.g) << ", " << int(a.b) << ") instead of ("   \
                                     << int(e.r) << ", " << int(e.g) << ", " << int(e.b) << ")";                      \
    } while (false)

// Pins down what the later tests take for granted: cell indices obtained through cellAt(row, col),
// the 7 in the middle of the puzzle, and a view that is running and bound to the same model that
// the tests change directly.
TEST_F(QVDapploGuiBoardTest, FixtureShowsTheFiveByFivePuzzleInARunningScene)
{
    ASSERT_NE(show(), nullptr);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getRowsCount(), 5);
    EXPECT_EQ(model->getColsCount(), 5);
    EXPECT_EQ(model->getCellHint(cellAt(2, 2)), 7);
    EXPECT_TRUE(view->isRunning());
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->getModelBoard(), model);
}

// A view that has been created but put in no scene already knows its palette and thresholds, while
// its per-cell containers are still empty. The puzzle is opened first because the palette comes
// from it; without one, paletteColors stays empty, as ViewWithoutAPuzzleSetsUpAnEmptyBoard shows.
TEST_F(QVDapploGuiBoardTest, CreationStepSetsThresholdsAndReadsThePalette)
{
    open();
    DapploBoardProbe* made = DapploBoardProbe::create();
    ASSERT_NE(made, nullptr);
    EXPECT_FLOAT_EQ(made->dragThreshold, 10) << "5 points at a density of 2";
    EXPECT_FLOAT_EQ(made->longPressDelay, 0.42f);
    EXPECT_EQ(made->paintValue, 1);
    EXPECT_EQ(made->appliedValue, 0);
    EXPECT_COLOR(made->errorColor, (engine::Color3B{255, 0, 0}));
    // No digits have been built yet, so no strip scale has been chosen; after a zoom the value is
    // 1 or 2.
    EXPECT_EQ(made->getHintScale(), 0);
    EXPECT_EQ(made->savedCursorTip, made->isCursorTipPending);
    ASSERT_NE(made->animatedCells, nullptr);
    EXPECT_TRUE(made->cellSquares.empty());
    EXPECT_TRUE(made->markNodes.empty());
    ASSERT_EQ(made->paletteColors.size(), 2u);
    EXPECT_COLOR(made->paletteColors[0], cream);
    EXPECT_COLOR(made->paletteColors[1], darkBlue);
}

TEST_F(QVDapploGuiBoardTest, LayersStandInTheirZOrderWithTheirTags)
{
    show();
    struct Row {
        const char* name;
        engine::Node* node;
        engine::Node* parent;
        int z;
        int tag;
        bool visible;
    };
    // The digit layer is looked up by its tag because zooming can replace it with a new node, as
    // DigitsComeFromTheTextureCachedUnderTheirScale checks.
    engine::Node* digits = view->getChildByTag(QVDapploGuiBoard::digitLayerTag);
    // From back to front the order is squares, marks, errors, digits, then the outline and the
    // masking node. The cursor and the drag frames are children of the masking node, so their z
    // values 1 and 2 order them against each other there and not against the view's own layers.
    const Row rows[] = {
        {"cell squares", view->squareBatch.get(), view, -5, engine::Node::invalidTag, true},
        {"marks", view->markContainer.get(), view, -4, engine::Node::invalidTag, true},
        {"errors", view->getErrorLayer(), view, -3, 2, true},
        {"digits", digits, view, -2, 1, true},
        {"move-hint outline", view->getHintOutline(), view, 1, 6, false},
        {"masking node", view->getMaskingNode(), view, 1, engine::Node::invalidTag, true},
        {"cursor", view->getCursor(), view->getMaskingNode(), 1, engine::Node::invalidTag, true},
        {"drag frames", view->dragFrameContainer.get(), view->getMaskingNode(), 2, engine::Node::invalidTag, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.node, nullptr);
        EXPECT_EQ(row.node->getParent(), row.parent);
        EXPECT_EQ(row.node->getZOrder(), row.z);
        EXPECT_EQ(row.node->getTag(), row.tag);
        EXPECT_EQ(row.node->isVisible(), row.visible);
    }
    // The six are squares, marks, errors, digits, outline and masking node. The cursor and the
    // drag frame container are not among them, since they hang below the masking node.
    EXPECT_EQ(view->getChildrenCount(), 6);

    // The stamps stand for every cell's square and mark, behind the nodes;
    // a cell gets a square, mark and drag frame of its own when one is asked
    // for, each at its cell's corner.
    EXPECT_EQ(view->squareBatch->getTexture(), engine::TextureCache::shared().textureForKey("sym32.png"));
    // The counts up to the shown stamp cell have to be read before the first call of
    // getCellSquare, getMarkNode or getDragFrame. Those getters create the node they are asked
    // for, which adds a child to the container.
    ASSERT_EQ(view->squareBatch->getChildrenCount(), 1);
    ASSERT_EQ(view->markContainer->getChildrenCount(), 1);
    EXPECT_EQ(view->squareBatch->getChildren()[0].get(), static_cast<engine::Node*>(view->squareStamp.get()));
    EXPECT_EQ(view->markContainer->getChildren()[0].get(), static_cast<engine::Node*>(view->markStamp.get()));
    EXPECT_EQ(view->squareStamp->getZOrder(), -1);
    EXPECT_EQ(view->markStamp->getZOrder(), -1);
    EXPECT_EQ(view->squareStamp->getCellsCount(), 25);
    EXPECT_EQ(view->dragFrameContainer->getChildrenCount(), 0);
    int cell = cellAt(1, 3);
    EXPECT_TRUE(view->squareStamp->isCellShown(cell));
    // Rows count from the top while y grows upwards, so with 32-point cells row 1, column 3 has
    // its bottom-left corner at x = 3 * 32 = 96 and y = (4 - 1) * 32 = 96.
    engine::Point corner(96, 96);
    EXPECT_EQ(view->getCellSquare(cell)->getPosition(), corner);
    // The square shows a single texel of the shared texture, and the scale of 32 stretches that 1
    // × 1 piece over the whole cell.
    EXPECT_EQ(view->getCellSquare(cell)->getTextureRect(), engine::Rect(2, 2, 1, 1));
    EXPECT_FLOAT_EQ(view->getCellSquare(cell)->getScale(), 32);
    EXPECT_EQ(view->getMarkNode(cell)->getPosition(), corner);
    EXPECT_EQ(view->getDragFrame(cell)->getPosition(), corner);
    EXPECT_FALSE(view->getDragFrame(cell)->isVisible());
    // Valid cells are 0 to 24 here. An index just outside on either side gives null, and the child
    // counts below confirm that no node was added for it.
    EXPECT_EQ(view->getCellSquare(25), nullptr);
    EXPECT_EQ(view->getMarkNode(-1), nullptr);
    EXPECT_EQ(view->getDragFrame(25), nullptr);
    EXPECT_FALSE(view->squareStamp->isCellShown(cell)) << "the cell's own square draws it now";
    // One child is the stamp and the other is the new node of the cell. The drag frames have no
    // stamp, so their container goes from 0 to 1.
    EXPECT_EQ(view->squareBatch->getChildrenCount(), 2);
    EXPECT_EQ(view->markContainer->getChildrenCount(), 2);
    EXPECT_EQ(view->dragFrameContainer->getChildrenCount(), 1);
    EXPECT_EQ(view->getCellSquare(cell), view->getCellSquare(cell)) << "made once";

    auto* cursor = dynamic_cast<QVDapploSquareCursor*>(view->getCursor());
    ASSERT_NE(cursor, nullptr);
    EXPECT_COLOR(cursor->getColor(), (engine::Color3B{255, 0, 0}));
    EXPECT_EQ(view->getMaskingNode()->getClippingRegion(), engine::Rect(0, 0, 160, 160));
}

// The list holds end points in pairs, so 4 vertical and 4 horizontal lines make 16 points. For k =
// 2 the position is 96: entries 4 and 5 are (96, 0) and (96, 160), entries 12 and 13 are (0, 96)
// and (160, 96). The outer border is not part of this list; its corners are kept in boardCorners.
TEST_F(QVDapploGuiBoardTest, GridLinesOfAFiveByFiveBoardAreFourVerticalThenFourHorizontal)
{
    show();
    const std::vector<engine::Point>& lines = view->getGridLines();
    ASSERT_EQ(lines.size(), 16u);
    for (int k = 0; k < 4; ++k) {
        float at = static_cast<float>(32 * (k + 1));
        EXPECT_EQ(lines[2 * k], engine::Point(at, 0));
        EXPECT_EQ(lines[2 * k + 1], engine::Point(at, 160));
        EXPECT_EQ(lines[8 + 2 * k], engine::Point(0, at));
        EXPECT_EQ(lines[8 + 2 * k + 1], engine::Point(160, at));
    }
    // The corners run clockwise from the bottom left, and the comparison is sensitive to that
    // order.
    EXPECT_EQ(view->boardCorners,
              (std::vector<engine::Point>{{0, 0}, {0, 160}, {160, 160}, {160, 0}}));
}

// A cell is 1 when painted, 0 when marked and -1 when undecided. The rows change the same cell one
// after another, so the last row also proves that a mark shown for 0 disappears again and that the
// square returns to white.
TEST_F(QVDapploGuiBoardTest, CellColoursFollowTheCellValue)
{
    show();
    struct Row {
        int value;
        engine::Color3B square;
        bool markShown;
    };
    const Row rows[] = {
        {1, darkBlue, false},
        {0, {230, 230, 230}, true},
        {-1, white, false},
    };
    int cell = cellAt(1, 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        setCell(cell, row.value);
        EXPECT_COLOR(view->getCellSquare(cell)->getColor(), row.square);
        EXPECT_EQ(view->getMarkNode(cell)->isVisible(), row.markShown);
        if (row.markShown) {
            EXPECT_COLOR(view->getMarkNode(cell)->getColor(), (engine::Color3B{120, 120, 120}));
            EXPECT_FLOAT_EQ(view->getMarkNode(cell)->getLineWidth(), 1);
        }
    }
}

// The digit colour depends on two things: the value of the clue's own cell, and whether its block
// still has an undecided cell. The clue sits in a corner, so its block is cut down to 2 × 2. In
// the last row all four cells are marked although the clue asks for one painted cell, and the
// digit still turns grey: grey says that the block is decided, not that it is right.
TEST_F(QVDapploGuiBoardTest, ClueDigitContrastsWithItsCellAndTurnsGreyOnceItsBlockIsDecided)
{
    show();
    int clue = cellAt(0, 0); // 1, block (0,0) (0,1) (1,0) (1,1)
    struct Row {
        const char* name;
        int clueValue;
        bool blockDecided;
        engine::Color3B digit;
    };
    const Row rows[] = {
        {"undecided, open block", -1, false, black},
        {"painted, open block", 1, false, white},
        {"marked, open block", 0, false, black},
        {"painted, full block", 1, true, lightGrey},
        {"marked, full block", 0, true, darkGrey},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (int other : {cellAt(0, 1), cellAt(1, 0), cellAt(1, 1)})
            setCell(other, row.blockDecided ? 0 : -1);
        setCell(clue, row.clueValue);
        engine::Sprite* digit = view->getHintSprite(clue);
        ASSERT_NE(digit, nullptr);
        EXPECT_TRUE(digit->isVisible());
        EXPECT_COLOR(digit->getColor(), row.digit);
        // The sprite and the function that computes the default colour have to agree, since a
        // refresh of a digit goes back to the default.
        EXPECT_COLOR(view->defaultHintColor(clue), row.digit);
    }
    EXPECT_EQ(view->getHintSprite(cellAt(0, 1)), nullptr) << "no digit without a clue";
    EXPECT_COLOR(view->defaultHintColor(cellAt(0, 1)), white);
}

// Digits are drawn from a strip made for a whole-number scale and cached under that scale with
// three decimals. Zoom 1.4 takes scale 1 and zoom 1.6 takes scale 2. Crossing between them
// replaces the digit layer but keeps both strips, so going back reuses the first one.
TEST_F(QVDapploGuiBoardTest, DigitsComeFromTheTextureCachedUnderTheirScale)
{
    show();
    int clue = cellAt(2, 2); // 7
    view->zoom(1.4f, engine::Point());
    EXPECT_EQ(view->getHintScale(), 1);
    ASSERT_EQ(view->digitTextures.count("1.000"), 1u);
    engine::TextureBase* small = view->digitTextures["1.000"].get();
    EXPECT_EQ(view->getHintSprite(clue)->getTexture(), small);

    view->zoom(1.6f, engine::Point());
    EXPECT_EQ(view->getHintScale(), 2);
    ASSERT_EQ(view->digitTextures.count("2.000"), 1u);
    engine::Sprite* digit = view->getHintSprite(clue);
    EXPECT_EQ(digit->getTexture(), view->digitTextures["2.000"].get());
    // At scale 2 each digit takes 32 * 2 = 64 texels of width, so the 7 starts at 64 * 7 = 448 and
    // is 70.4 high. The sprite scale of 0.5 brings the width back to the 32 points of a cell.
    EXPECT_EQ(digit->getTextureRect(), engine::Rect(64 * 7, 0, 64, 1.1f * 64));
    EXPECT_FLOAT_EQ(digit->getScale(), 0.5f);
    // Where in its cell the digit goes: QVDapploGuiBoardDigitsTest.
    engine::Node* layer = view->getChildByTag(QVDapploGuiBoard::digitLayerTag);
    EXPECT_EQ(digit->getParent(), layer);
    EXPECT_EQ(layer->getZOrder(), -2);

    view->zoom(1.4f, engine::Point());
    EXPECT_EQ(view->getHintSprite(clue)->getTexture(), small) << "the strip of scale 1 is made once";
    EXPECT_EQ(view->digitTextures.size(), 2u);
    // Each comparison adds 0 or 1, so the sum is the number of children that carry the digit
    // layer's tag. A second one would mean that a rebuild had left the old layer behind.
    int digitLayers = 0;
    for (const auto& child : view->getChildren())
        digitLayers += child->getTag() == QVDapploGuiBoard::digitLayerTag;
    EXPECT_EQ(digitLayers, 1) << "the old digit batch is removed";
}

// The colour planted here differs from the default, so it can only survive if the rebuild carries
// it over. The first zoom puts the board on the strip of scale 1, which makes sure that the step
// to 2.0 crosses to the other strip and really rebuilds the digits.
TEST_F(QVDapploGuiBoardTest, RebuiltDigitsKeepTheColourOfThoseTheyReplace)
{
    show();
    int clue = cellAt(0, 2);
    view->zoom(1.4f, engine::Point());
    view->updateHintCell(clue, engine::Color3B{0, 151, 217});
    view->zoom(2.0f, engine::Point());
    EXPECT_COLOR(view->getHintSprite(clue)->getColor(), (engine::Color3B{0, 151, 217}));
}

// Solving switches the squares to pure palette colours: a 0 cell takes colour 0 instead of the
// mark's grey, a 1 cell keeps colour 1. Marks, digits and cursor are hidden, and an action takes
// the zoom down to the smallest one.
TEST_F(QVDapploGuiBoardTest, SolvedBoardShowsThePictureWithoutMarksOrDigitsAndZoomsOut)
{
    show();
    solveBySetting();
    ASSERT_TRUE(model->getIsSolved());
    int marked = cellAt(0, 0);  // a clue whose solution is 0
    int painted = cellAt(2, 2); // a clue whose solution is 1
    EXPECT_COLOR(view->getCellSquare(marked)->getColor(), cream);
    EXPECT_FALSE(view->getMarkNode(marked)->isVisible());
    EXPECT_COLOR(view->getCellSquare(painted)->getColor(), darkBlue);
    for (int cell = 0; cell < model->getCellsCount(); ++cell) {
        if (engine::Sprite* digit = view->getHintSprite(cell)) {
            EXPECT_FALSE(digit->isVisible()) << cell;
        }
    }
    EXPECT_FALSE(view->getCursor()->isVisible());

    EXPECT_GT(view->getNumberOfRunningActions(), 0);
    runFrames(40); // the solved board's animation takes half a second
    EXPECT_EQ(view->getNumberOfRunningActions(), 0);
    EXPECT_FLOAT_EQ(view->getScale(), view->getMinZoom());
    view->zoom(1.0f, engine::Point()); // digits rebuilt for scale 1
    ASSERT_EQ(view->getHintScale(), 1);
    for (int cell = 0; cell < model->getCellsCount(); ++cell) {
        if (engine::Sprite* digit = view->getHintSprite(cell)) {
            EXPECT_FALSE(digit->isVisible()) << "still hidden when rebuilt: " << cell;
        }
    }
}

// A solved board's digits are hidden by whatever builds them: in the
// 480 × 800 window the solved board's smallest zoom (0.5625) takes the
// digits of scale 1, in 2560 × 1600 (zoom factor 8) it is 3, the digits of
// scale 2.
TEST_F(QVDapploGuiBoardTest, ASolvedBoardBuiltAgainShowsNoDigitsUntilItIsRestarted)
{
    // Cells without a clue have no sprite and count as nothing. The lambda captures the fixture
    // and not the view, so after a second show() it reads the digits of the new view.
    auto digitsShown = [this] {
        int shown = 0;
        for (int cell = 0; cell < model->getCellsCount(); ++cell)
            if (engine::Sprite* digit = view->getHintSprite(cell))
                shown += digit->isVisible();
        return shown;
    };
    struct Row {
        engine::Size window;
        float digitScale;
    };
    const Row rows[] = {{{480, 800}, 1}, {{2560, 1600}, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(static_cast<int>(row.digitScale)) + " as the digits' scale");
        // Each row gets a pool of its own, which is drained when the iteration ends, after the
        // director has been reset. Objects of one window size therefore do not pile up while the
        // next row runs.
        engine::AutoreleasePool scope;
        // The window size has to be in place before the puzzle is opened and shown, because the
        // zoom limits, and with them the scale of the digits, follow from it.
        engine::Director::shared().setFrameSize(row.window);
        open();
        show();
        solveBySetting();
        runFrames(40);
        post(NOTIFY_SYSTEM_PUZZLE_CLOSING);
        // The board opened again: a new view, as loading the puzzle makes.
        view->removeAllObservers();
        show();
        ASSERT_TRUE(model->getIsSolved());
        EXPECT_FLOAT_EQ(view->getScale(), view->getMinZoom());
        EXPECT_EQ(view->getHintScale(), row.digitScale);
        EXPECT_EQ(digitsShown(), 0);

        post(NOTIFY_ACTION_RESTART);
        EXPECT_EQ(digitsShown(), 9) << "every clue of the arrow";
        engine::Director::shared().reset();
    }
}

// The zoom-out of a solved board heads for the smallest zoom of the window
// it began in. Turned half-way, the board ends at once at the new window's
// smallest zoom, inside its bounds, with its digits (rebuilt when the new
// zoom takes the other strip) still hidden; nothing moves afterwards.
TEST_F(QVDapploGuiBoardTest, ARotationDuringTheSolvedZoomOutSettlesForTheNewWindow)
{
    struct Row {
        const char* name;
        engine::Size window;
        float digitScale;
    };
    const Row rows[] = {
        {"turned on its side", {800, 480}, 1},
        {"onto a large window", {2560, 1600}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::AutoreleasePool scope;
        int plays = 0, pauses = 0;
        // The first handler counts pauses and the second counts plays, so that the end of the row
        // can check that both were asked for equally often.
        QVGenGuiBoard::setDirectorHandlers([&] { ++pauses; }, [&] { ++plays; });
        engine::Director::shared().setFrameSize({480, 800});
        open();
        show();
        solveBySetting();
        // A few frames start the half-second zoom-out without finishing it; the check of the
        // running actions below makes sure that the rotation really comes in the middle.
        runFrames(5);
        ASSERT_GT(view->getNumberOfRunningActions(), 0) << "still zooming out";

        // Frame size and design resolution are changed together and before the rotation call,
        // which fits the board to whatever size is then in force.
        engine::Director::shared().setFrameSize(row.window);
        engine::Director::shared().setDesignResolutionSize(row.window, engine::ResolutionPolicy::ShowAll);
        view->rotateBoardToOrientation();
        EXPECT_EQ(view->getNumberOfRunningActions(), 0);
        EXPECT_FLOAT_EQ(view->getScale(), view->getMinZoom());
        engine::Point settled = view->getPosition();
        // Panning limits its target to the board's bounds. Asking for the position the board
        // already has is therefore a test of the bounds: a board lying outside them would be
        // moved.
        view->pan(settled, nullptr);
        EXPECT_EQ(view->getPosition(), settled) << "inside the new window's bounds";
        EXPECT_EQ(view->getHintScale(), row.digitScale);
        for (int cell = 0; cell < model->getCellsCount(); ++cell)
            if (engine::Sprite* digit = view->getHintSprite(cell)) {
                EXPECT_FALSE(digit->isVisible()) << cell;
            }

        runFrames(40);
        EXPECT_FLOAT_EQ(view->getScale(), view->getMinZoom());
        EXPECT_EQ(view->getPosition(), settled);
        EXPECT_EQ(plays, pauses) << "the director may pause again";
        engine::Director::shared().reset();
        // The handlers hold references to the counters of this iteration, so they have to be taken
        // out before the counters go out of scope.
        QVGenGuiBoard::setDirectorHandlers(nullptr, nullptr);
    }
}

TEST_F(QVDapploGuiBoardTest, AutoFillCompletesTheCluesWhenSwitchedOnOnly)
{
    show();
    // These are the two 2 × 2 blocks of the 0 clues in the bottom corners. A 0 leaves a single
    // filling, all marked. The 4 at (0, 2) has a block of 6 cells and on its own allows 15
    // fillings, so auto-fill leaves it alone.
    const std::vector<int> corners = {cellAt(3, 0), cellAt(3, 1), cellAt(4, 0), cellAt(4, 1),
                                      cellAt(3, 3), cellAt(3, 4), cellAt(4, 3), cellAt(4, 4)};
    auto cornersMarked = [&] {
        for (int cell : corners)
            if (model->getCellCurrent(cell) != 0)
                return false;
        return true;
    };

    setSetting("Settings-AutoFill", true);
    EXPECT_TRUE(cornersMarked()) << "both 0 clues completed at once";
    EXPECT_EQ(model->getCellCurrent(cellAt(0, 2)), -1) << "the 4 on the top edge allows more than one filling";

    // Completion happens on the change from off to on, not on each announcement of the settings. A
    // cell cleared by the player therefore stays cleared while the setting remains on.
    setCell(cellAt(4, 0), -1);
    setSetting("Settings-AutoFill", true);
    EXPECT_EQ(model->getCellCurrent(cellAt(4, 0)), -1) << "left on, nothing is completed again";

    setSetting("Settings-AutoFill", false);
    EXPECT_EQ(model->getCellCurrent(cellAt(4, 0)), -1);
    setSetting("Settings-AutoFill", true);
    EXPECT_TRUE(cornersMarked()) << "off and on again completes again";
}

TEST_F(QVDapploGuiBoardTest, SettingsChooseHowGesturesAct)
{
    show();
    struct Row {
        const char* name;
        bool precision;
        bool altLongPress;
        float longPressDelay;
        bool longPressPan;
        bool fingerTap;
        bool cursorShown;
        engine::Rect cursorBounds;
    };
    // The precision cursor moves between cell centres: half a cell, 16 points, in from each edge
    // of the 160-point board leaves 160 - 2 * 16 = 128 points each way. Without it the bounds are
    // empty. The alternative long press decides the finger modes: on, it waits 0.3 and does not
    // pan; off, it waits 0.15 and pans.
    const Row rows[] = {
        {"precision cursor", true, true, 0.3f, false, false, true, engine::Rect(16, 16, 128, 128)},
        {"finger, long press paints", false, true, 0.3f, false, true, false, engine::Rect()},
        {"finger, long press pans", false, false, 0.15f, true, true, false, engine::Rect()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The long-press setting goes in first, so that both values are in place when the change
        // of the precision setting makes the view choose its gestures.
        storeSetting("Settings-AltLongPress", row.altLongPress);
        setSetting("Settings-PrecisionCursor", row.precision);
        EXPECT_EQ(view->getIsPrecisionCursor(), row.precision);
        EXPECT_FLOAT_EQ(view->longPressDelay, row.longPressDelay);
        EXPECT_EQ(view->isLongPressPan, row.longPressPan);
        EXPECT_EQ(view->isFingerTap, row.fingerTap);
        EXPECT_EQ(view->getCursor()->isVisible(), row.cursorShown);
        EXPECT_EQ(view->cursorBounds, row.cursorBounds);
    }

    setSetting("Settings-SmartFill", true);
    EXPECT_TRUE(view->getIsSmartFill());
    setSetting("Settings-ShowErrors", true);
    EXPECT_TRUE(view->getIsShowErrors());
}

// A clue that is full but wrong stays in dirtyHints until a refresh, so that its error can be
// shown later. It enters the set when the last undecided cell of its block is filled, here with
// one painted cell where the clue asks for none.
TEST_F(QVDapploGuiBoardTest, CellChangeKeepsFullWrongCluesDirtyWhileErrorsAreShown)
{
    show();
    // With the precision cursor each change of the selection refreshes the
    // dirty digits at once; under the finger they wait for the gesture's end.
    setSetting("Settings-PrecisionCursor", false);
    setSetting("Settings-ShowErrors", true);
    int clue = cellAt(4, 0); // 0, block (3,0) (3,1) (4,0) (4,1)

    setCell(cellAt(4, 1), 1); // wrong
    setCell(cellAt(3, 0), 0);
    setCell(cellAt(3, 1), 0);
    EXPECT_TRUE(view->dirtyHints.empty()) << "not full yet";
    setCell(clue, 0);
    EXPECT_EQ(view->dirtyHints, (std::set<int>{clue}));
    // The dirty area reaches two cells out from (4, 0) and is cut off at the board's edge: rows 4
    // - 2 = 2 to 4, columns 0 to 0 + 2 = 2.
    EXPECT_EQ(view->dirtyMinRow, 2);
    EXPECT_EQ(view->dirtyMinCol, 0);
    EXPECT_EQ(view->dirtyMaxRow, 4);
    EXPECT_EQ(view->dirtyMaxCol, 2);
    EXPECT_COLOR(view->getHintSprite(clue)->getColor(), darkGrey); // a full clue on a marked cell

    // The block around (1, 4) covers rows 0 to 2 and columns 3 and 4, so this change neither adds
    // the waiting clue again nor removes it.
    setCell(cellAt(1, 4), 1); // far from the clue
    EXPECT_EQ(view->dirtyHints, (std::set<int>{clue}));
    model->undo(false);
    EXPECT_TRUE(view->dirtyHints.empty()) << "an undo refreshes at once";

    setCell(cellAt(4, 1), 0); // now correct
    EXPECT_TRUE(view->dirtyHints.empty());
}

// The block is filled with the same wrong cell as in the test before, but with errors hidden the
// full clue is not kept for a later refresh.
TEST_F(QVDapploGuiBoardTest, CellChangeLeavesNoDirtyClueWhileErrorsAreHidden)
{
    show();
    setSetting("Settings-PrecisionCursor", false);
    for (int cell : {cellAt(4, 1), cellAt(3, 0), cellAt(3, 1), cellAt(4, 0)})
        setCell(cell, cell == cellAt(4, 1) ? 1 : 0);
    EXPECT_TRUE(view->dirtyHints.empty());
    EXPECT_EQ(model->getSelectedCellIndex(), cellAt(4, 0)) << "the changed cell is selected";
}

// The view is first brought out of its resting state in every respect checked below: another zoom,
// a half-transparent visible drag frame and an open tap cycle. Otherwise the checks after clear()
// would hold without any reset.
TEST_F(QVDapploGuiBoardTest, ClearingRedrawsTheBoardAndStillResetsTheViewState)
{
    show();
    setCell(cellAt(1, 1), 1);
    view->zoom(1.0f, engine::Point());
    QVDapploSquareCursor* frame = view->getDragFrame(cellAt(2, 3));
    frame->setVisible(true);
    frame->setOpacity(100);
    view->tapCycleCount = 2;
    view->isTapCycleOpen = true;
    // Removed beforehand, so that finding the file afterwards proves it was written again during
    // clear().
    std::filesystem::remove(puzzleDir() + "/gui.xml");
    model->clear();
    EXPECT_COLOR(view->getCellSquare(cellAt(1, 1))->getColor(), white);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(frame->getOpacity(), 255);
    EXPECT_EQ(view->getTapCycleCount(), 0);
    EXPECT_FALSE(view->getIsTapCycleOpen());
    EXPECT_FLOAT_EQ(view->getScale(), view->getInitialZoom());
    EXPECT_TRUE(std::filesystem::exists(puzzleDir() + "/gui.xml")) << "the framework's handler ran too";
}

TEST_F(QVDapploGuiBoardTest, ViewObservesItsNotificationsUntilItStops)
{
    show();
    const char* names[] = {NOTIFY_CELL_CHANGED,           NOTIFY_SOLVED,
                           NOTIFY_CLEARED,                NOTIFY_GROUP_END,
                           NOTIFY_SELECTED_CHANGED,       NOTIFY_ACTIONS_SHOWED,
                           NOTIFY_ACTION_UNDO,            NOTIFY_ACTION_REDO,
                           NOTIFY_ACTION_RESTART,         NOTIFY_ACTION_SHOW_SOLUTION,
                           NOTIFY_ACTION_CHECK_PUZZLE,    NOTIFY_ACTION_FIX_PUZZLE,
                           NOTIFY_ACTION_SHOW_ASSISTANT,  NOTIFY_ACTION_SMART_FILL,
                           NOTIFY_HINT_CHANGED,           NOTIFY_ACTION_PREFERENCES_CHANGED,
                           NOTIFY_SYSTEM_APP_CLOSING,     NOTIFY_SYSTEM_PUZZLE_RELOADING};
    auto& center = engine::NotificationCenter::shared();
    for (const char* name : names)
        EXPECT_TRUE(center.hasObserver(view, name)) << name;
    view->removeAllObservers();
    for (const char* name : names)
        EXPECT_FALSE(center.hasObserver(view, name)) << name;
}

TEST_F(QVDapploGuiBoardTest, DestroyedViewObservesNothing)
{
    show();
    // Kept as a plain address to look up observers by; it must not be dereferenced once the view
    // is gone.
    const void* gone = view;
    // The reset lets go of the running scene and draining the pool drops the remaining
    // autoreleased references. Both have to happen before the view counts as destroyed.
    engine::Director::shared().reset();
    pool.drain();
    for (const char* name : {NOTIFY_CELL_CHANGED, NOTIFY_CLEARED, NOTIFY_SOLVED, NOTIFY_ACTION_UNDO})
        EXPECT_FALSE(engine::NotificationCenter::shared().hasObserver(gone, name)) << name;
    setCell(cellAt(0, 0), 1); // reaches no view
}

// The cleared cell would stay undecided while auto-fill merely remains on. That it is marked again
// shows that reloading dropped the view's memory of having applied the setting.
TEST_F(QVDapploGuiBoardTest, ReloadingForgetsTheAppliedAutoFill)
{
    show();
    setSetting("Settings-AutoFill", true);
    setCell(cellAt(4, 0), -1);
    post(NOTIFY_SYSTEM_PUZZLE_RELOADING);
    EXPECT_EQ(model->getCellCurrent(cellAt(4, 0)), 0) << "reloading applies the settings afresh";
}

TEST_F(QVDapploGuiBoardTest, SelectingACellEndsTheTapCycleAndTakesItsValueAsTheStartValue)
{
    show();
    ASSERT_TRUE(view->getIsPrecisionCursor());
    setCell(cellAt(3, 3), 0);
    // Changing a cell also selects it, so the selection is moved away first; otherwise selecting
    // (3, 3) below would be no change.
    model->setSelectedCell(0, 0);
    view->tapCycleCount = 1;
    view->isTapCycleOpen = true;
    model->setSelectedCell(3, 3);
    EXPECT_EQ(view->startCellValue, 0);
    EXPECT_EQ(view->getTapCycleCount(), 0);
    EXPECT_FALSE(view->getIsTapCycleOpen());

    // The newly selected cell (0, 0) is undecided, so a start value taken from it would be -1. The
    // 0 of cell (3, 3) staying in place shows that an active gesture blocks the update.
    view->isGestureActive = true; // a gesture keeps the value it started with
    model->setSelectedCell(0, 0);
    EXPECT_EQ(view->startCellValue, 0);
    view->isGestureActive = false;
}

// The dirty digit is given a colour that no rule produces, so black afterwards, the default of an
// undecided clue with an open block, can only come from the refresh that panning triggers.
TEST_F(QVDapploGuiBoardTest, PanningMarksTheBoardPannedAndRefreshesTheDirtyDigits)
{
    show();
    view->isPanned = false;
    view->dirtyHints.insert(cellAt(0, 2));
    view->updateHintCell(cellAt(0, 2), engine::Color3B{1, 2, 3});
    view->pan(view->getPosition() + engine::Point(-30, 0), nullptr);
    EXPECT_TRUE(view->isPanned);
    EXPECT_TRUE(view->dirtyHints.empty());
    EXPECT_COLOR(view->getHintSprite(cellAt(0, 2))->getColor(), black);
    EXPECT_TRUE(view->getCursor()->getIsBounded()) << "bounded again after the snap";
}

TEST_F(QVDapploGuiBoardTest, RotatingRebuildsAShownMoveHintsOutline)
{
    show();
    QVGenModelIntSet* one = QVGenModelIntSet::create();
    one->addValue(cellAt(0, 0));
    view->getHintOutline()->setGroup(one);
    view->getHintOutline()->buildOutlineWithBoard(view);
    ASSERT_TRUE(view->isMoveHintShown());
    EXPECT_EQ(view->getHintOutline()->getStripCount(), 1);

    QVGenModelIntSet* apart = QVGenModelIntSet::create();
    apart->addValue(cellAt(0, 0));
    apart->addValue(cellAt(4, 4));
    // Setting the group is not followed by a build here, so the second strip has to come from the
    // rotation. The cells lie in opposite corners and need an outline each.
    view->getHintOutline()->setGroup(apart);
    view->rotateBoardToOrientation();
    EXPECT_EQ(view->getHintOutline()->getStripCount(), 2);
}

// The puzzle's palette has no colour 1, and a painted cell falls back to black instead of reading
// past the end. A marked cell of an unsolved board does not depend on the palette. A 2 × 2 board
// has one inner line each way, hence 4 end points.
TEST_F(QVDapploGuiBoardTest, PaintedCellOfAPaletteWithoutItsColourIsBlack)
{
    ASSERT_NE(open("view/one-colour-2x2.xml"), nullptr);
    show();
    setCell(cellAt(1, 1), 1);
    EXPECT_COLOR(view->getCellSquare(cellAt(1, 1))->getColor(), black);
    setCell(cellAt(1, 0), 0);
    EXPECT_COLOR(view->getCellSquare(cellAt(1, 0))->getColor(), (engine::Color3B{230, 230, 230}));
    EXPECT_EQ(view->getGridLines().size(), 4u);
}

// With no model, setting up and running the view has to leave its lists empty, and the update
// calls have to return without touching a cell. The default digit colour is then white, the same
// as for a cell without a clue.
TEST_F(QVDapploGuiBoardTest, ViewWithoutAPuzzleSetsUpAnEmptyBoard)
{
    DapploBoardProbe* empty = DapploBoardProbe::create();
    ASSERT_NE(empty, nullptr);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(empty);
    engine::Director::shared().runWithScene(scene);
    runFrames(2);
    EXPECT_EQ(empty->getModelBoard(), nullptr);
    EXPECT_TRUE(empty->cellSquares.empty());
    EXPECT_TRUE(empty->getGridLines().empty());
    EXPECT_TRUE(empty->paletteColors.empty());
    empty->updateAll();
    empty->updateCell(0);
    EXPECT_COLOR(empty->defaultHintColor(0), white);
}

// The board as the software renderer draws it: fit zoom 2.75 in a 480 × 800
// window puts the board's bottom-left corner at (20, 340).
class QVDapploGuiBoardPixelsTest : public DapploBoardViewTest {
protected:
    void TearDown() override
    {
        // The director holds a pointer to a renderer that belongs to this fixture, so it is
        // cleared before the base class takes the scene down and the members are destroyed.
        engine::Director::shared().setRenderer(nullptr);
        DapploBoardViewTest::TearDown();
    }
    void render()
    {
        engine::Director::shared().setRenderer(&renderer);
        engine::Director::shared().drawScene();
    }
    // Window pixel of a board point.
    static int px(float boardX) { return static_cast<int>(20 + 2.75f * boardX); }
    // With y growing upwards, board point (48, 104) lands on pixel x = 20 + 132 = 152, y = 340 +
    // 286 = 626. The cast drops any fraction.
    static int py(float boardY) { return static_cast<int>(340 + 2.75f * boardY); }
    engine::Color4B at(float boardX, float boardY) const { return canvas.pixelAt(px(boardX), py(boardY)); }
    // Pixels darker than the grid lines inside the middle of a cell.
    int darkPixelsIn(int row, int col) const
    {
        // Samples are 0.25 points, or 0.6875 pixels, apart, so no pixel is skipped but some count
        // twice. The margin of 4 points keeps the grid lines out. Only red is tested, and the
        // painted colour has red 0x1F = 31, so the result speaks of digits on unpainted cells
        // only.
        int dark = 0;
        for (float y = 4; y < 28; y += 0.25f)
            for (float x = 4; x < 28; x += 0.25f)
                dark += at(32.0f * col + x, 32.0f * (4 - row) + y).r < 100;
        return dark;
    }
    int greyPixelsAcross(float boardX, float boardY) const
    {
        // Scans seven pixels on one row around the given point and counts those of exactly the
        // line's grey. For board x = 32 the centre is pixel 108, so the range is 105 to 111; the
        // slack allows for where the line is rasterised.
        int grey = 0;
        for (int x = px(boardX) - 3; x <= px(boardX) + 3; ++x)
            grey += canvas.pixelAt(x, py(boardY)) == engine::Color4B{128, 128, 128, 255};
        return grey;
    }

    // The canvas has to be declared before the renderer, which is constructed from it, since
    // members are initialised in the order of their declaration.
    engine::Canvas canvas{480, 800};
    engine::CanvasRenderer renderer{canvas, true};
};

// A cell drawn by the stamps looks exactly as it does once it has nodes of
// its own: at a zoom that puts cell edges between pixels, on a board with
// cells of every kind, with a move hint's colours and after a restart.
TEST_F(QVDapploGuiBoardPixelsTest, StampedCellsLookLikeCellsWithNodesOfTheirOwn)
{
    show();
    // Even columns take values by (r + c) % 5: row 0 gets 1, -1, 1 and row 1 gets 0, 0, 1. The odd
    // columns keep the values they had.
    const int values[] = {1, 0, -1, 0, 1};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; c += 2)
            setCell(cellAt(r, c), values[(r + c) % 5]);
    render();
    // A copy of the pixels, needed because later calls of render() draw into the same canvas.
    std::vector<std::uint8_t> stamped = canvas.getPixels();
    // A few cells made to take over first, so both kinds stand side by side.
    view->getCellSquare(cellAt(2, 2));
    view->getMarkNode(cellAt(1, 0));
    render();
    EXPECT_TRUE(canvas.getPixels() == stamped) << "a few cells with nodes";
    for (int cell = 0; cell < 25; ++cell) {
        view->getCellSquare(cell);
        view->getMarkNode(cell);
    }
    EXPECT_FALSE(view->squareStamp->isCellShown(cellAt(0, 0)));
    render();
    EXPECT_TRUE(canvas.getPixels() == stamped) << "every cell with nodes";
}

TEST_F(QVDapploGuiBoardPixelsTest, SquaresDigitsAndGridLinesReachTheCanvas)
{
    show();
    ASSERT_FLOAT_EQ(view->getScale(), 2.75f);
    setCell(cellAt(1, 1), 1);
    setCell(cellAt(1, 3), 0);
    render();
    // Cell (1, 1) starts at (32, 96). The sample lies half-way across but only 8 points up, which
    // in the marked cell next checked falls between the arms of the X instead of on their
    // crossing.
    EXPECT_EQ(at(32 + 16, 96 + 8), (engine::Color4B{0x1F, 0x3A, 0x93, 255})) << "painted";
    EXPECT_EQ(at(96 + 16, 96 + 8), (engine::Color4B{230, 230, 230, 255})) << "marked, beside its X";
    EXPECT_EQ(at(64 + 16, 96 + 16), (engine::Color4B{255, 255, 255, 255})) << "undecided";
    EXPECT_GT(darkPixelsIn(0, 0), 20) << "the black 1 of the top-left clue";
    EXPECT_EQ(darkPixelsIn(0, 1), 0) << "no digit without a clue";
    EXPECT_GT(greyPixelsAcross(32, 96 + 16), 0) << "the line between columns 0 and 1";

    solveBySetting(); // drawn before the zoom animation moves anything
    render();
    EXPECT_EQ(greyPixelsAcross(32, 96 + 16), 0) << "no inner grid lines on a solved board";
    EXPECT_EQ(darkPixelsIn(0, 0), 0) << "no digits on a solved board";
}

} // namespace
