/*
 * Checks how a cursor limits its position to the 480 by 800 window set on the Director.
 * setPosition moves an outside point to the nearest allowed one, while testPosition only answers
 * whether a point is allowed. The limits are in window coordinates, so they apply through the
 * parent's transform and have no effect without a parent.
 */
#include "generic/view/QVGenGuiCursor.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

using engine::Point;

namespace {

class QVGenGuiCursorTest : public testing::Test {
protected:
    void SetUp() override { engine::Director::shared().setFrameSize({480, 800}); }
    void TearDown() override { engine::Director::shared().reset(); }
    engine::AutoreleasePool pool;
};

} // namespace

TEST_F(QVGenGuiCursorTest, WithoutAParentAnyPositionIsAccepted)
{
    QVGenGuiCursor* cursor = QVGenGuiCursor::create();
    EXPECT_TRUE(cursor->getIsBounded());
    EXPECT_EQ(cursor->getBoundingOffset(), 0);
    cursor->setPosition({-1000, 5000});
    EXPECT_EQ(cursor->getPosition(), (Point{-1000, 5000}));
    EXPECT_TRUE(cursor->testPosition({1e6f, -1e6f}));
}

TEST_F(QVGenGuiCursorTest, PositionIsHeldInsideTheWindowLessTheOffset)
{
    engine::Node* parent = engine::Node::create();
    parent->setPosition({100, 50});
    parent->setScale(2);
    QVGenGuiCursor* cursor = QVGenGuiCursor::create();
    parent->addChild(cursor);
    cursor->setBoundingOffset(10);

    // (-52.5, 425) in the parent is window point (-5, 900).
    EXPECT_FALSE(cursor->testPosition({-52.5f, 425}));
    // Each axis is limited by itself in window space, then converted back: (10 - 100) / 2 = -45
    // and (790 - 50) / 2 = 370.
    cursor->setPosition({-52.5f, 425});
    EXPECT_EQ(cursor->getPosition(), (Point{-45, 370})) << "window point (10, 790)";
    EXPECT_TRUE(cursor->testCurrentPosition());

    // Inside (10, 10, 460, 780): unchanged and exactly equal.
    Point inside(0.1f, 0.3f);
    // Converting to the window and back could change a float's last bits, so an allowed point must
    // be stored as given.
    cursor->setPosition(inside);
    EXPECT_EQ(cursor->getPosition(), inside);

    cursor->setBoundingOffset(0);
    cursor->setPosition({-100, 0});
    EXPECT_EQ(cursor->getPosition(), (Point{-50, 0})) << "window edge x = 0";
}

TEST_F(QVGenGuiCursorTest, UnboundedCursorGoesAnywhere)
{
    engine::Node* parent = engine::Node::create();
    QVGenGuiCursor* cursor = QVGenGuiCursor::create();
    parent->addChild(cursor);
    cursor->setIsBounded(false);
    cursor->setPosition({-5, 900});
    EXPECT_EQ(cursor->getPosition(), (Point{-5, 900}));
    // Switching the limit on leaves the stored position alone; only the next setPosition pulls it
    // in.
    cursor->setIsBounded(true);
    EXPECT_FALSE(cursor->testCurrentPosition());
    cursor->setPosition(cursor->getPosition());
    EXPECT_EQ(cursor->getPosition(), (Point{0, 800}));
}
