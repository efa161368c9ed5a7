/*
 * Drives the shared Director through scene changes, frame steps and coordinate conversions, and
 * reads the results from logs, object counts and positions. Probe nodes write their entering,
 * leaving and drawing into one log, so the order of events can be compared as a list. Because the
 * Director is a single object for the whole process, the fixture resets it before and after a
 * test. Time passes only through the seconds handed to mainLoop, which makes the positions of
 * moving nodes exact.
 */
#include "engine/scene/Director.h"

#include "engine/actions/MoveTo.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "tests/engine/scene/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class DirectorTest : public testing::Test {
protected:
    void SetUp() override { director.reset(); }
    void TearDown() override { director.reset(); }

    Director& director = Director::shared();
    std::vector<std::string> log; // outlives TearDown, where the probes exit
    // Declared last and so destroyed first: probes that it releases still find the log in place.
    AutoreleasePool pool;
};

// A node that notes when it enters, exits and draws.
class Probe : public Node {
public:
    // The probe keeps the bare pointer, so the log has to outlive it. The caller gets an
    // autoreleased node and must add it to a parent or hold it to keep it.
    static Probe* create(std::string name, std::vector<std::string>* log)
    {
        auto* probe = autoreleased(new Probe);
        probe->name_ = std::move(name);
        probe->log_ = log;
        return probe;
    }
    void onEnter() override
    {
        // The base class goes first on entering and last on leaving.
        Node::onEnter();
        log_->push_back("enter " + name_);
    }
    void onExit() override
    {
        log_->push_back("exit " + name_);
        Node::onExit();
    }
    void draw(NodeRenderer&) override { log_->push_back("draw " + name_); }

private:
    std::string name_;
    std::vector<std::string>* log_ = nullptr;
};

Scene* sceneWith(Node* child)
{
    Scene* scene = Scene::create();
    scene->addChild(child);
    return scene;
}

TEST_F(DirectorTest, SceneStackRunsPushesAndPopsToTheRoot)
{
    Scene* root = sceneWith(Probe::create("root", &log));
    Scene* board = sceneWith(Probe::create("board", &log));
    Scene* other = sceneWith(Probe::create("other", &log));

    director.runWithScene(root);
    // Pushing makes the scene below exit but keeps it on the stack, so it can enter again later.
    director.pushScene(board);
    director.pushScene(other);
    EXPECT_EQ(director.getRunningScene(), other);
    EXPECT_EQ(director.getSceneCount(), 3);
    EXPECT_FALSE(root->isRunning());

    director.popToRootScene();
    EXPECT_EQ(director.getRunningScene(), root);
    EXPECT_EQ(director.getSceneCount(), 1);
    EXPECT_TRUE(root->isRunning());
    // Board left when other was pushed, and the way back to the root skips it: there is no second
    // entry for it.
    EXPECT_EQ(log, (std::vector<std::string>{"enter root", "exit root", "enter board", "exit board", "enter other",
                                             "exit other", "enter root"}));

    director.popToRootScene(); // the root stays
    EXPECT_EQ(director.getRunningScene(), root);
    // Unlike popToRootScene, this removes even the last scene and leaves none running.
    director.popScene();
    EXPECT_EQ(director.getRunningScene(), nullptr);
}

TEST_F(DirectorTest, PoppedSceneStopsItsActionsAndLivesUntilThePoolDrains)
{
    director.runWithScene(Scene::create());
    Scene* top = Scene::create();
    Node* mover = Node::create();
    top->addChild(mover);
    director.pushScene(top);
    mover->runAction(MoveTo::create(1, {10, 10}));
    EXPECT_EQ(mover->getNumberOfRunningActions(), 1);

    // Taken with the action already running, so the equal count after the pop shows that nothing
    // at all was freed during the call. A node may therefore pop its own scene from inside a
    // callback.
    std::size_t live = Ref::liveObjectCount();
    director.popScene();
    EXPECT_EQ(mover->getNumberOfRunningActions(), 0);
    EXPECT_EQ(Ref::liveObjectCount(), live) << "the popped scene must outlive the call";
    pool.drain();
    EXPECT_LT(Ref::liveObjectCount(), live);
}

TEST_F(DirectorTest, ActionsOfANodeRunOnceItsSceneRuns)
{
    Scene* scene = Scene::create();
    Node* mover = Node::create();
    scene->addChild(mover);
    mover->runAction(MoveTo::create(1, {100, 0}));
    director.mainLoop(0.5f);
    EXPECT_EQ(mover->getPosition(), Point(0, 0)) << "not in the running scene yet";
    director.runWithScene(scene);
    director.mainLoop(0.5f);
    // Half of the one-second move. The half second that passed before the scene ran was not
    // counted, or the node would already be at 100.
    EXPECT_EQ(mover->getPosition(), Point(50, 0));
    director.mainLoop(0.5f);
    EXPECT_EQ(mover->getPosition(), Point(100, 0));
}

TEST_F(DirectorTest, ScheduledCallOfANewNodeWaitsForItsScene)
{
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    // Holds the node while it has no parent.
    RefPtr<Node> view = Node::create();
    int calls = 0;
    view->scheduleOnce("initializeGui", [&](float) { ++calls; }, 0);
    director.mainLoop(0.025f);
    // A delay of 0 means the first step after the node has entered a running scene, not the first
    // step after scheduling.
    EXPECT_EQ(calls, 0);
    scene->addChild(view);
    director.mainLoop(0.025f);
    EXPECT_EQ(calls, 1);
    director.mainLoop(0.025f);
    EXPECT_EQ(calls, 1);
}

TEST_F(DirectorTest, FrameStepVisitsBackToFrontAndDrainsTheFramePool)
{
    Probe* parent = Probe::create("parent", &log);
    // Added out of order on purpose, so the drawing order can only come from the z values:
    // negative children before the parent, 0 and above after it.
    parent->addChild(Probe::create("front", &log), 1);
    parent->addChild(Probe::create("back", &log), -1);
    parent->addChild(Probe::create("middle", &log), 0);
    director.runWithScene(sceneWith(parent));
    // Drops the entries written on entering, leaving the draws.
    log.clear();

    // Without a renderer the tree is still walked.
    director.mainLoop(0.025f);
    EXPECT_EQ(log, (std::vector<std::string>{"draw back", "draw parent", "draw middle", "draw front"}));

    RecordingRenderer renderer;
    director.setRenderer(&renderer);
    director.mainLoop(0.025f);
    EXPECT_EQ(renderer.frames, 1);
    EXPECT_TRUE(renderer.stack.empty()) << "every push is popped";
    // The step without a renderer counts as a frame too.
    EXPECT_EQ(director.getTotalFrames(), 2u);
}

// No pool scope here: what is autoreleased goes to the frame pool.
TEST(DirectorFrameTest, FrameStepDrainsTheFramePool)
{
    Director::shared().reset();
    std::size_t live = Ref::liveObjectCount();
    // The result is not kept, so the frame pool holds the only reference.
    Integer::create(1);
    ASSERT_EQ(Ref::liveObjectCount(), live + 1);
    Director::shared().mainLoop(0.025f);
    EXPECT_EQ(Ref::liveObjectCount(), live);
    Director::shared().reset();
}

TEST_F(DirectorTest, InvisibleNodeHidesItsSubtree)
{
    Probe* hidden = Probe::create("hidden", &log);
    hidden->addChild(Probe::create("child", &log));
    hidden->setVisible(false);
    director.runWithScene(sceneWith(hidden));
    director.drawScene();
    // The child itself is visible; its parent's flag alone keeps it from being drawn.
    EXPECT_TRUE(std::find(log.begin(), log.end(), "draw child") == log.end());
}

TEST_F(DirectorTest, ConvertToGLHonoursTheDesignResolution)
{
    struct Row {
        const char* name;
        Size frame;
        Size design;
        ResolutionPolicy policy;
        Point view;
        Point window;
        Size winSize;
    };
    // View points have y running down from the top of the frame, window points y running up.
    // Show-all scales by 2, so (100, 0) gives x = (100 - 100) / 2 = 0 and y = 100 - 0 / 2 = 100.
    // No-border scales by 4 and cuts 100 pixels, or 25 points, at each end, so (0, 0) gives y =
    // 100 - 100 / 4 = 75.
    const Row rows[] = {
        {"same size, corners", {480, 800}, {480, 800}, ResolutionPolicy::NoBorder, {0, 0}, {0, 800}, {480, 800}},
        {"same size, bottom right", {480, 800}, {480, 800}, ResolutionPolicy::ShowAll, {480, 800}, {480, 0},
         {480, 800}},
        // Frame twice as wide as tall: show-all leaves bars of 100 pixels
        // left and right; no-border crops 50 design points top and bottom.
        {"show all, bars", {400, 200}, {100, 100}, ResolutionPolicy::ShowAll, {100, 0}, {0, 100}, {100, 100}},
        {"show all, centre", {400, 200}, {100, 100}, ResolutionPolicy::ShowAll, {200, 100}, {50, 50}, {100, 100}},
        {"no border, top edge", {400, 200}, {100, 100}, ResolutionPolicy::NoBorder, {0, 0}, {0, 75}, {100, 100}},
        {"no border, centre", {400, 200}, {100, 100}, ResolutionPolicy::NoBorder, {200, 100}, {50, 50}, {100, 100}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        director.setFrameSize(row.frame);
        director.setDesignResolutionSize(row.design, row.policy);
        EXPECT_EQ(director.convertToGL(row.view), row.window);
        EXPECT_EQ(director.convertToUI(row.window), row.view);
        EXPECT_EQ(director.getWinSize(), row.winSize);
    }
}

TEST_F(DirectorTest, FitPoliciesScaleAndPlaceTheViewport)
{
    director.setFrameSize({400, 200});
    director.setDesignResolutionSize({100, 100}, ResolutionPolicy::ShowAll);
    // The frame allows 400 / 100 = 4 across and 200 / 100 = 2 upwards; show-all takes the smaller,
    // no-border the larger.
    EXPECT_EQ(director.getScaleX(), 2);
    EXPECT_EQ(director.getViewportRect(), Rect(100, 0, 200, 200));
    EXPECT_EQ(director.getVisibleSize(), Size(100, 100));
    director.setDesignResolutionSize({100, 100}, ResolutionPolicy::NoBorder);
    EXPECT_EQ(director.getScaleX(), 4);
    // 400 pixels of height in a frame of 200 leave 100 outside at each end, hence the origin of
    // -100.
    EXPECT_EQ(director.getViewportRect(), Rect(0, -100, 400, 400));
    // What remains in view is 400 / 4 by 200 / 4 points, beginning 100 / 4 = 25 points up.
    EXPECT_EQ(director.getVisibleSize(), Size(100, 50));
    EXPECT_EQ(director.getVisibleOrigin(), Point(0, 25));
}

TEST_F(DirectorTest, WindowSizeIsTheFrameSizeUntilADesignResolutionIsSet)
{
    EXPECT_FALSE(director.hasGLView());
    director.setFrameSize({320, 480});
    EXPECT_EQ(director.getWinSize(), Size(320, 480));
    // With no design resolution the scale is 1 and only y is turned round: 480 - 20 = 460.
    EXPECT_EQ(director.convertToGL({10, 20}), Point(10, 460));
    director.attachGLView();
    EXPECT_TRUE(director.hasGLView());
    director.setContentScaleFactor(1);
    director.setAnimationInterval(0.025);
    EXPECT_EQ(director.getAnimationInterval(), 0.025);
    EXPECT_EQ(director.getWinSizeInPixels(), Size(320, 480));
    // A layer made now covers the window.
    EXPECT_EQ(LayerColor::create({1, 2, 3, 4})->getContentSize(), Size(320, 480));
}

} // namespace
