#include "app/BoardViewLookup.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(findFirstChildOfClass<engine::LayerColor>(scene), first);
    // Children only: a grandchild is not looked at.
    engine::Scene* outer = engine::Scene::create();
    outer->addChild(scene);
    EXPECT_EQ(findFirstChildOfClass<engine::LayerColor>(outer), nullptr);
}

TEST(BoardViewLookupTest, WithoutABoardViewClassNothingIsOne)
{
    engine::AutoreleasePool pool;
    EXPECT_FALSE(isBoardView(nullptr));
    EXPECT_FALSE(isBoardView(engine::Scene::create()));
    stopObservingRunningBoardView();
    setBoardSceneBottomInset(48);
    EXPECT_EQ(getBoardSceneBottomInset(), 0);
    EXPECT_FALSE(getRunningSceneIsSmartFill());
}

} // namespace
