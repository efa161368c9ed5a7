/*
 * Checks the parts of QVGenGuiUtils whose answers depend on global state: the zoom factor, which
 * is kept after the first call, and the hit test on scaled nodes. The fixture puts an in-process
 * host backend in place, clears the kept values before each test and undoes both afterwards, so no
 * test reads a value left by another.
 */
#include "generic/view/QVGenGuiUtils.h"

#include "generic/utils/QVAppUtils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "host/inprocess/InProcessBackend.h"

#include <gtest/gtest.h>

namespace {

class QVGenGuiUtilsSceneTest : public testing::Test {
protected:
    void SetUp() override
    {
        host::setBackend(&backend);
        QVAppUtils::resetForTesting();
        QVGenGuiUtils::resetZoomFactorForTesting();
    }
    // The backend is a member of the fixture, so the global pointer to it must be gone before the
    // fixture is destroyed.
    void TearDown() override
    {
        engine::Director::shared().reset();
        QVGenGuiUtils::resetZoomFactorForTesting();
        QVAppUtils::resetForTesting();
        host::setBackend(nullptr);
    }
    void setTablet(bool tablet)
    {
        backend.registerMethod(HOST_CLASS_APP_UTILS, "isDeviceTablet", "()Z",
                               [tablet](const host::HostArguments&) { return host::HostValue{tablet}; });
    }
    host::InProcessBackend backend;
    engine::AutoreleasePool pool;
};

} // namespace

TEST_F(QVGenGuiUtilsSceneTest, ZoomFactorIsTheWindowWidthOverTheReferenceAndStays)
{
    struct Row {
        const char* name;
        bool tablet;
        engine::Size window;
        float expected;
    };
    // With 2 as the quotient, the reference widths come to 320 for the phone, 1024 for a tablet in
    // landscape and 768 for a tablet in portrait.
    const Row rows[] = {
        {"phone", false, {640, 960}, 2},
        {"tablet in landscape", true, {2048, 1536}, 2},
        {"tablet in portrait", true, {1536, 2048}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QVAppUtils::resetForTesting();
        // Without this reset the later rows would read the first row's factor, and as all rows
        // expect 2, nobody would notice.
        QVGenGuiUtils::resetZoomFactorForTesting();
        setTablet(row.tablet);
        engine::Director::shared().setFrameSize(row.window);
        EXPECT_FLOAT_EQ(QVGenGuiUtils::getZoomFactor(), row.expected);
    }
    engine::Director::shared().setFrameSize({100, 100});
    EXPECT_FLOAT_EQ(QVGenGuiUtils::getZoomFactor(), 2) << "computed once, kept after a change of window";
}

TEST_F(QVGenGuiUtilsSceneTest, HitTestMarginIsInWorldUnits)
{
    engine::Node* parent = engine::Node::create();
    parent->setScale(2);
    engine::Node* node = engine::Node::create();
    node->setContentSize({100, 100});
    // The parent's scale of 2 makes the node cover 0 to 200 in world units. World (20, 20) lies 20
    // units inside the left and bottom edges, so a margin of 10 keeps it in and a margin of 30
    // shuts it out.
    parent->addChild(node);
    // World (20, 20) is (10, 10) in the node.
    EXPECT_TRUE(QVGenGuiUtils::hitTestNodeWithWorldPos(node, {20, 20}, 10));
    EXPECT_FALSE(QVGenGuiUtils::hitTestNodeWithWorldPos(node, {20, 20}, 30));
    // The point is 10 world units left of the node. A margin of -20 moves that edge out to x = -20
    // and takes the point in.
    EXPECT_FALSE(QVGenGuiUtils::hitTestNodeWithWorldPos(node, {-10, 100}, 0));
    EXPECT_TRUE(QVGenGuiUtils::hitTestNodeWithWorldPos(node, {-10, 100}, -20)) << "a negative margin enlarges";
    EXPECT_FALSE(QVGenGuiUtils::hitTestNodeWithWorldPos(nullptr, {0, 0}, 0));
    // A scale of zero cannot be inverted to get node coordinates, so even the node's own origin
    // counts as a miss.
    node->setScale(0);
    EXPECT_FALSE(QVGenGuiUtils::hitTestNodeWithWorldPos(node, {0, 0}, 0));
}
