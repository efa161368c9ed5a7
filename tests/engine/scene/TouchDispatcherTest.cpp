/*
 * Feeds touches by id into the shared dispatcher and compares the exact order of events that
 * layers of the running scene receive. Recorder layers write to one common log, so the order
 * between layers is visible as well as the order within one. A touch is offered through
 * onTouchBegan from front to back until a layer returns true; from then on its moves and its end
 * go to that layer. The tests also cover how a claim ends early: by cancelling, by leaving the
 * scene, by disabling touches or by a reused id.
 */
#include "engine/scene/TouchDispatcher.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A layer that notes every event as "<event> <name> <touch id>" and claims
// what `claims` allows.
class Recorder : public Layer {
public:
    // Touches are switched on here, so a test that wants a deaf layer has to switch them off
    // afterwards. The log is borrowed and must outlive the layer.
    static Recorder* create(std::string name, std::vector<std::string>* log, bool claims = true)
    {
        auto* layer = autoreleased(new Recorder);
        layer->init();
        layer->name_ = std::move(name);
        layer->log_ = log;
        layer->claims = claims;
        layer->setTouchEnabled(true);
        return layer;
    }
    bool onTouchBegan(Touch* touch) override
    {
        note("began", touch);
        // Runs before `claims` is returned, so a callback may still decide whether this very touch
        // is claimed.
        if (onBegan)
            onBegan(touch);
        return claims;
    }
    void onTouchMoved(Touch* touch) override
    {
        note("moved", touch);
        if (onMoved)
            onMoved(touch);
    }
    void onTouchEnded(Touch* touch) override { note("ended", touch); }
    void onTouchCancelled(Touch* touch) override { note("cancelled", touch); }

    bool claims = true;
    std::function<void(Touch*)> onBegan;
    // Optional, like onBegan: an empty function is skipped. A callback can change the layer or the
    // scene in the middle of a dispatch.
    std::function<void(Touch*)> onMoved;

private:
    void note(const char* event, Touch* touch)
    {
        log_->push_back(std::string(event) + " " + name_ + " " + std::to_string(touch->getId()));
    }
    std::string name_;
    std::vector<std::string>* log_ = nullptr;
};

class TouchDispatcherTest : public testing::Test {
protected:
    // The director is a singleton, so each test starts it afresh. The height of 480 matters to the
    // expected locations, since window y is measured from the opposite edge to view y.
    void SetUp() override
    {
        director.reset();
        director.setFrameSize({320, 480});
        scene = Scene::create();
        director.runWithScene(scene);
    }
    void TearDown() override { director.reset(); }

    Director& director = Director::shared();
    TouchDispatcher& touches = TouchDispatcher::shared();
    std::vector<std::string> log;
    AutoreleasePool pool;
    Scene* scene = nullptr;
};

TEST_F(TouchDispatcherTest, FrontMostLayerIsOfferedFirstAndTheClaimerAloneGetsTheRest)
{
    Recorder* back = Recorder::create("back", &log);
    Recorder* top = Recorder::create("top", &log, false);
    Recorder* later = Recorder::create("later", &log, false);
    scene->addChild(back, 0);
    scene->addChild(top, 1);
    scene->addChild(later, 0);

    touches.touchBegan(1, {10, 10});
    touches.touchMoved(1, {12, 10});
    touches.touchEnded(1, {12, 10});
    // The layer at z 1 comes first. Of the two at z 0 the one added later lies in front, so it is
    // asked before "back", which claims the touch and alone receives the move and the end.
    EXPECT_EQ(log, (std::vector<std::string>{"began top 1", "began later 1", "began back 1", "moved back 1",
                                             "ended back 1"}));
    EXPECT_EQ(touches.getTrackedTouchCount(), 0);
}

TEST_F(TouchDispatcherTest, ChildLayersAboveZeroComeBeforeTheirParentAndThoseBelowAfter)
{
    Recorder* parent = Recorder::create("parent", &log, false);
    parent->addChild(Recorder::create("below", &log, false), -1);
    parent->addChild(Recorder::create("above", &log, false), 1);
    scene->addChild(parent);
    touches.touchBegan(3, {0, 0});
    // Front to back, a child with z 1 lies before its parent and a child with z -1 behind it.
    EXPECT_EQ(log, (std::vector<std::string>{"began above 3", "began parent 3", "began below 3"}));
    EXPECT_EQ(touches.getTrackedTouchCount(), 0) << "a touch nobody claims is dropped";
    // The touch was dropped when no layer claimed it, so its end finds nothing to deliver and the
    // log stays at three entries.
    touches.touchEnded(3, {0, 0});
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(TouchDispatcherTest, SecondFingerIsOfferedWhileTheFirstIsClaimed)
{
    // Like the board: it tracks two fingers and refuses a third.
    Recorder* board = Recorder::create("board", &log);
    Recorder* behind = Recorder::create("behind", &log);
    scene->addChild(behind, -1);
    scene->addChild(board, 0);
    // The count does not yet include the touch being offered: it reads 0, 1 and 2 for the three
    // fingers, so the first two are claimed and the third falls through to the layer behind.
    board->onBegan = [&](Touch*) { board->claims = touches.getTrackedTouchCount() < 2; };

    touches.touchBegan(1, {10, 10});
    touches.touchBegan(2, {50, 50});
    touches.touchBegan(3, {90, 90});
    touches.touchMoved(2, {55, 50});
    touches.touchMoved(1, {5, 10});
    touches.touchEnded(1, {5, 10});
    touches.touchEnded(2, {55, 50});
    touches.touchEnded(3, {90, 90});
    // Moves and ends follow the owner of each id, whatever the order the fingers went down in:
    // touch 3 ends at "behind" although "board" lies in front of it.
    EXPECT_EQ(log, (std::vector<std::string>{"began board 1", "began board 2", "began board 3", "began behind 3",
                                             "moved board 2", "moved board 1", "ended board 1", "ended board 2",
                                             "ended behind 3"}));
}

TEST_F(TouchDispatcherTest, TheSameTouchCarriesItsLocationsFromViewToWindow)
{
    Recorder* board = Recorder::create("board", &log);
    scene->addChild(board);
    Touch* seen = nullptr;
    board->onBegan = [&](Touch* touch) { seen = touch; };
    Touch* moved = nullptr;
    board->onMoved = [&](Touch* touch) { moved = touch; };

    touches.touchBegan(7, {10, 20});
    touches.touchMoved(7, {15, 30});
    touches.touchMoved(7, {25, 40});
    // Touch 7 has not ended, so it is still tracked when its pointer is read here.
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(moved, seen);
    EXPECT_EQ(seen->getLocationInView(), Point(25, 40));
    // After two moves the previous location is that of the first move, while the start stays where
    // the touch began.
    EXPECT_EQ(seen->getPreviousLocationInView(), Point(15, 30));
    EXPECT_EQ(seen->getStartLocationInView(), Point(10, 20));
    // Window y is the frame height minus view y: 480 - 40 = 440, and likewise 450 for the previous
    // point and 460 for the start.
    EXPECT_EQ(seen->getLocation(), Point(25, 440));
    EXPECT_EQ(seen->getPreviousLocation(), Point(15, 450));
    EXPECT_EQ(seen->getStartLocation(), Point(10, 460));
    // The delta is taken in window coordinates, so a finger going down the view gives a negative
    // y: 440 - 450 = -10.
    EXPECT_EQ(seen->getDelta(), Point(10, -10));
    board->setPosition({5, 40});
    // The layer's position is subtracted from the window location: (25 - 5, 440 - 40) = (20, 400).
    EXPECT_EQ(board->convertTouchToNodeSpace(seen), Point(20, 400));
}

TEST_F(TouchDispatcherTest, LayerThatLeavesTheSceneLosesItsClaims)
{
    Recorder* board = Recorder::create("board", &log);
    scene->addChild(board);
    // The layer removes itself while the dispatcher is delivering to it. The dispatcher has to
    // cope with losing the claim in mid-delivery, and the end that follows must reach nobody.
    board->onMoved = [&](Touch*) { board->removeFromParent(); };
    touches.touchBegan(1, {0, 0});
    touches.touchMoved(1, {1, 1});
    touches.touchEnded(1, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"began board 1", "moved board 1"}));
    EXPECT_EQ(touches.getTrackedTouchCount(), 0);
}

TEST_F(TouchDispatcherTest, DisablingTouchesDropsTheLayersClaims)
{
    Recorder* board = Recorder::create("board", &log);
    scene->addChild(board);
    touches.touchBegan(1, {0, 0});
    // The claim is dropped without a cancelled event: the log keeps its single entry.
    board->setTouchEnabled(false);
    touches.touchMoved(1, {1, 1});
    touches.touchEnded(1, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"began board 1"}));
}

TEST_F(TouchDispatcherTest, DisabledLayersAndLayersOfOtherScenesAreSkipped)
{
    Recorder* disabled = Recorder::create("disabled", &log);
    disabled->setTouchEnabled(false);
    scene->addChild(disabled);
    Recorder* hiddenScene = Recorder::create("under", &log);
    scene->addChild(hiddenScene);
    Scene* top = Scene::create();
    Recorder* active = Recorder::create("active", &log);
    top->addChild(active);
    // The pushed scene becomes the running one. The first scene still exists beneath it with a
    // layer that would claim, yet its layers are not asked.
    director.pushScene(top);

    touches.touchBegan(1, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"began active 1"}));
}

TEST_F(TouchDispatcherTest, CancelledTouchesReachTheirLayerAsCancelled)
{
    Recorder* board = Recorder::create("board", &log);
    scene->addChild(board);
    touches.touchBegan(1, {0, 0});
    touches.touchCancelled(1, {0, 0});
    touches.touchBegan(2, {0, 0});
    touches.touchBegan(3, {0, 0});
    // Both tracked touches are cancelled, in the order in which they began.
    touches.cancelAllTouches();
    touches.touchBegan(4, {0, 0});
    // An id that is still tracked is cancelled at its layer first and then offered as a new touch,
    // so the layer sees a complete sequence for the old one. One touch remains tracked.
    touches.touchBegan(4, {9, 9}); // the host lost the end of the first one
    EXPECT_EQ(log, (std::vector<std::string>{"began board 1", "cancelled board 1", "began board 2", "began board 3",
                                             "cancelled board 2", "cancelled board 3", "began board 4",
                                             "cancelled board 4", "began board 4"}));
    EXPECT_EQ(touches.getTrackedTouchCount(), 1);
}

} // namespace
