/*
 * Creates an autoreleased root node and, once the base creation step succeeds, sizes it to the
 * director's window.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

Scene* Scene::create()
{
    Scene* scene = autoreleased(new Scene);
    return scene->init() ? scene : nullptr;
}

bool Scene::init()
{
    if (!Node::init())
        return false;
    setContentSize(Director::shared().getWinSize());
    return true;
}

} // namespace engine
