/*
 * Checks how board views are found and how the host's entry points reach them. The first tests
 * need no application; the rest start from a puzzle loaded through the surface entry point,
 * usually with the product view replaced by a TestBoard that counts what it receives. Two things
 * decide the answers: which scene is running, and whether the puzzle the host last asked for is
 * the one loaded. The tests change one of them at a time and compare.
 */
#include "app/BoardViewLookup.h"

#include "app/AppController.h"
#include "app/GenericAppController.h"
#include "app/NativeInterface.h"
#include "app/Surface.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Settings.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "family/view/QVDapploGuiBoard.h"
#include "generic/model/QVGenActionNotifications.h"

#include "tests/app/AppTestSupport.h"
#include "tests/generic/view/QVGenGuiBoardTestSupport.h"

using board_view_testing::TestBoard;

namespace {

TEST(BoardViewLookupTest, FirstChildOfTheClassInChildOrderIsFound)
{
    engine::AutoreleasePool pool;
    EXPECT_EQ(findFirstChildOfClass<engine::LayerColor>(nullptr), nullptr);
    engine::Scene* scene = engine::Scene::create();
    EXPECT_EQ(findFirstChildOfClass<engine::LayerColor>(scene), nullptr);
    scene->addChild(engine::Layer::create(), 0, 1);
    EXPECT_EQ(findFirstChildOfClass<engine::LayerColor>(scene), nullptr);
    engine::LayerColor* first = engine::LayerColor::create({1, 2, 3, 4}, 10, 10);
    engine::LayerColor* second = engine::LayerColor::create({1, 2, 3, 4}, 10, 10);
    scene->addChild(first, 1, 2);
    scene->addChild(second, 2, 3);
    // The plain layer at z-order 0 is passed over because of its class. `first` was added before
    // `second` and also has the lower z-order, so both orders agree here.
    EXPECT_EQ(findFirstChildOfClass<engine::LayerColor>(scene), first);
    // Children only: a grandchild is not looked at.
    engine::Scene* outer = engine::Scene::create();
    outer->addChild(scene);
    EXPECT_EQ(findFirstChildOfClass<engine::LayerColor>(outer), nullptr);
}

TEST(BoardViewLookupTest, WithoutABoardViewNothingIsFound)
{
    engine::AutoreleasePool pool;
    EXPECT_FALSE(isBoardView(nullptr));
    EXPECT_FALSE(isBoardView(engine::Scene::create()));
    EXPECT_FALSE(isBoardView(engine::Layer::create()));
    EXPECT_EQ(getRunningSceneBoardView(), nullptr);
    EXPECT_EQ(getBoardSceneBoardView(), nullptr);
    stopObservingBoardViews(nullptr);
    // With no board view there is nowhere to keep the inset, so the 48 is dropped and reading it
    // back gives 0.
    setBoardSceneBottomInset(48);
    EXPECT_EQ(getBoardSceneBottomInset(), 0);
    EXPECT_FALSE(getRunningSceneIsSmartFill());
}

class BoardViewLookupAppTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        registerActivityMethod("onNativePuzzleChanged", "(I)V");
        // The fixture and the requested identifier must be in place before the surface is created,
        // since that call loads the puzzle and makes the board scene addBoardView needs.
        installFixture("jvmx0001");
        nativeSetPuzzle("jvmx0001");
        onSurfaceCreated(480, 800);
    }
    // 1 when a post reaches the view through the notification center, 0
    // when it does not.
    static int preferencesSeen(TestBoard* view)
    {
        // The difference is returned, so updates the view saw earlier do not count.
        int before = view->preferencesUpdates;
        engine::NotificationCenter::shared().postNotification(NOTIFY_ACTION_PREFERENCES_CHANGED);
        return view->preferencesUpdates - before;
    }
};

TEST_F(BoardViewLookupAppTest, BoardSceneViewIsABoardViewFoundBehindOtherChildren)
{
    TestBoard* view = addBoardView();
    ASSERT_NE(view, nullptr);
    // The background layer comes first in the board scene.
    ASSERT_GE(getAppController()->getGuiBoardScene()->getChildrenCount(), 2);
    EXPECT_TRUE(isBoardView(view));
    EXPECT_EQ(getBoardSceneBoardView(), view);
    EXPECT_EQ(getRunningSceneBoardView(), view);
    // A view on a scene that is not the board scene is not the board
    // scene's.
    engine::Scene* other = engine::Scene::create();
    TestBoard* elsewhere = TestBoard::create();
    other->addChild(elsewhere);
    // The pushed scene is now the running one while the controller still holds the board scene, so
    // the two lookups must give different views.
    engine::Director::shared().pushScene(other);
    EXPECT_EQ(getRunningSceneBoardView(), elsewhere);
    EXPECT_EQ(getBoardSceneBoardView(), view);
}

TEST_F(BoardViewLookupAppTest, BottomInsetReachesTheBoardViewWhileTheGuardPasses)
{
    TestBoard* view = addBoardView();
    ASSERT_NE(view, nullptr);
    nativeSetBottomInset(48);
    EXPECT_EQ(view->getBottomInset(), 48);
    EXPECT_EQ(nativeGetBottomInset(), 48);

    // The host asked for another puzzle: neither reaches the view.
    nativeSetPuzzle("jvmx0002");
    // The loaded puzzle is still jvmx0001, so the request no longer matches it: the view keeps its
    // 48, and the host reads 0 rather than the view's value.
    nativeSetBottomInset(7);
    EXPECT_EQ(view->getBottomInset(), 48);
    EXPECT_EQ(nativeGetBottomInset(), 0);
}

TEST_F(BoardViewLookupAppTest, SmartFillStaysNeutralWithAGenericBoardView)
{
    ASSERT_NE(addBoardView(), nullptr);
    EXPECT_FALSE(nativeIsSmartFill());
}

TEST_F(BoardViewLookupAppTest, SmartFillIsThatOfTheProductViewOfTheRunningScene)
{
    auto* view = dynamic_cast<QVDapploGuiBoard*>(getRunningSceneBoardView());
    ASSERT_NE(view, nullptr);
    // A board view sets itself up at its first frame, so one is run before its settings are
    // compared.
    engine::Director::shared().mainLoop(1 / 40.0f);
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        engine::Settings::shared().setBoolForKey("Settings-SmartFill", on);
        nativeSettingsChanged();
        EXPECT_EQ(nativeIsSmartFill(), view->getIsSmartFill());
    }
    // Under another scene, or for another requested puzzle: false.
    engine::Settings::shared().setBoolForKey("Settings-SmartFill", true);
    nativeSettingsChanged();
    engine::Director::shared().pushScene(engine::Scene::create());
    EXPECT_FALSE(nativeIsSmartFill());
    // The board scene runs again, which leaves the other requested puzzle as the only reason for
    // the next false.
    engine::Director::shared().popScene();
    nativeSetPuzzle("jvmx0002");
    EXPECT_FALSE(nativeIsSmartFill());
    // Settings are shared by the whole process and AppTest::TearDown does not reset them, so the
    // changed key would reach later tests.
    engine::Settings::shared().reset();
}

TEST_F(BoardViewLookupAppTest, OldBoardViewStopsObservingWhenAnotherPuzzleLoads)
{
    struct Row {
        const char* name;
        void (*load)();
    } rows[] = {
        // The board scene is running when the controller loads.
        {"controller load", [] { getAppController()->loadPuzzle("jvmx0001"); }},
        // The surface entry pops the board scene off the stack first; the
        // controller still holds it, and its view.
        {"surface creation", [] {
             nativeSetPuzzle("abcx0007");
             onSurfaceCreated(480, 800);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The reference keeps the view alive after its scene is replaced. A count of 0 then means
        // that it stopped observing, not that it was destroyed. Each round puts a new view into
        // whatever board scene is current.
        engine::RefPtr<TestBoard> view = addBoardView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(preferencesSeen(view), 1);
        row.load();
        EXPECT_NE(getAppController()->getGuiBoardScene(), view->getParent());
        EXPECT_EQ(preferencesSeen(view), 0);
    }
}

} // namespace
