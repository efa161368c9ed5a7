/*
 * Looks at a colour layer from two sides: the quad that reaches the recording renderer when a
 * scene is drawn, and the values its getters give right after creation. The drawing test needs the
 * layer in a scene that the director runs, because the fixture's renderer is filled by the
 * director's visit. The second test needs no scene.
 */
#include "engine/scene/LayerColor.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/engine/scene/RecordingSceneTest.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class LayerColorTest : public RecordingSceneTest {};

TEST_F(LayerColorTest, FillsItsSizeWithItsColourAndBlendFactors)
{
    LayerColor* background = LayerColor::create({0xE3, 0xDD, 0xBB, 0xFF});
    background->setBlendFunc({0x0307, 0});
    background->changeWidthAndHeight(800, 480);
    Scene* scene = Scene::create();
    scene->addChild(background, -1, -1);
    Director::shared().runWithScene(scene);
    Director::shared().drawScene();

    ASSERT_EQ(renderer.quads.size(), 1u);
    const auto& quad = renderer.quads[0];
    EXPECT_FALSE(quad.textured);
    EXPECT_EQ(quad.corners[0], Point(0, 0));
    // Corners 0 and 3 are opposite, so together they fix the whole rectangle.
    EXPECT_EQ(quad.corners[3], Point(800, 480));
    EXPECT_EQ(quad.color, (Color4B{0xE3, 0xDD, 0xBB, 0xFF}));
    EXPECT_EQ(quad.blend, (BlendFactors{0x0307, 0}));
}

TEST_F(LayerColorTest, CoversTheWindowAndTakesItsOpacityFromTheColour)
{
    LayerColor* layer = LayerColor::create({10, 20, 30, 40});
    EXPECT_EQ(layer->getContentSize(), Size(480, 800));
    EXPECT_EQ(layer->getColor(), (Color3B{10, 20, 30}));
    EXPECT_EQ(layer->getOpacity(), 40);
    EXPECT_EQ(layer->getBlendFunc(), blendFactorsStraightAlpha);
    // Width changes alone: 480 by 800 becomes 100 by 800.
    layer->changeWidth(100);
    EXPECT_EQ(layer->getContentSize(), Size(100, 800));
}

} // namespace
