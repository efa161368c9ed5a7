/*
 * Checks what standInSurfaceCreated() does on a first creation, on a repeat with the same
 * identifier and on a repeat with another one. The first builds the controller, the notifier and a
 * stack of two scenes; a repeat either keeps the puzzle and its scene or replaces both. Each case
 * ends with code 0 sent to the host once. The identifier has to be requested before the surface is
 * created.
 */
#include "app/SurfaceStandIn.h"

#include "app/AppController.h"
#include "app/GenericAppController.h"
#include "app/NativeInterface.h"
#include "app/QVChangeNotifier.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "generic/model/QVGenPuzzle.h"

#include "tests/app/AppTestSupport.h"

using Calls = std::vector<std::string>;

namespace {

class SurfaceStandInTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        registerActivityMethod("onNativePuzzleChanged", "(I)V");
        installFixture("jvmx0001");
    }
    engine::Director& director = engine::Director::shared();
};

TEST_F(SurfaceStandInTest, FirstCreationBuildsTheApplicationAndShowsTheRequestedPuzzle)
{
    nativeSetPuzzle("jvmx0001");
    standInSurfaceCreated(480, 800);
    EXPECT_EQ(director.getFrameSize(), (engine::Size{480, 800}));
    EXPECT_EQ(director.getWinSize(), (engine::Size{480, 800}));
    // The controller and the puzzle are asserted because the checks below dereference them.
    ASSERT_NE(getAppController(), nullptr);
    EXPECT_NE(getSharedChangeNotifier(), nullptr);
    ASSERT_NE(QVGenPuzzle::mainPuzzle(), nullptr);
    EXPECT_EQ(QVGenPuzzle::mainPuzzle()->getPuzzleId()->str(), "jvmx0001");
    // The start-up scene (its background alone) at the root, the board
    // scene above it.
    EXPECT_EQ(director.getSceneCount(), 2);
    EXPECT_EQ(director.getRunningScene(), getAppController()->getGuiBoardScene());
    EXPECT_EQ(takeHostCalls(), Calls{"onNativePuzzleChanged(0)"});
}

TEST_F(SurfaceStandInTest, RecreationWithTheSameIdentifierKeepsThePuzzleAndSendsCodeZero)
{
    nativeSetPuzzle("jvmx0001");
    standInSurfaceCreated(480, 800);
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    engine::Scene* boardScene = getAppController()->getGuiBoardScene();
    // Discards the code 0 of the first creation, so the one checked at the end can only come from
    // the second.
    takeHostCalls();
    standInSurfaceCreated(800, 480);
    EXPECT_EQ(QVGenPuzzle::mainPuzzle(), puzzle);
    EXPECT_EQ(getAppController()->getGuiBoardScene(), boardScene);
    EXPECT_EQ(director.getRunningScene(), boardScene);
    // A new size is the rotation's to apply, not the creation's.
    EXPECT_EQ(director.getFrameSize(), (engine::Size{480, 800}));
    EXPECT_EQ(takeHostCalls(), Calls{"onNativePuzzleChanged(0)"});
}

TEST_F(SurfaceStandInTest, AnotherRequestedIdentifierPopsToTheRootAndLoadsIt)
{
    nativeSetPuzzle("jvmx0001");
    standInSurfaceCreated(480, 800);
    // Holding a reference keeps the old scene alive. If it were freed, a new scene could be
    // allocated at the same address and the inequality below would fail by chance.
    engine::RefPtr<engine::Scene> oldBoardScene = getAppController()->getGuiBoardScene();
    // Something the product pushed over the board scene goes too.
    director.pushScene(engine::Scene::create());
    takeHostCalls();

    nativeSetPuzzle("abcx0007");
    standInSurfaceCreated(480, 800);
    ASSERT_NE(QVGenPuzzle::mainPuzzle(), nullptr);
    EXPECT_EQ(QVGenPuzzle::mainPuzzle()->getCafID()->str(), "abcx0007");
    EXPECT_NE(getAppController()->getGuiBoardScene(), oldBoardScene.get());
    EXPECT_EQ(director.getRunningScene(), getAppController()->getGuiBoardScene());
    // The stack held three scenes: start-up, old board and the pushed one. Popping to the root
    // leaves one, and the new board scene makes two.
    EXPECT_EQ(director.getSceneCount(), 2);
    EXPECT_EQ(takeHostCalls(), Calls{"onNativePuzzleChanged(0)"});
}

} // namespace
