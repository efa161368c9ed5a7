/*
 * Sizes a new layer to the window and has the touch dispatcher forget it when touch is disabled,
 * when it exits the running scene and when it is destroyed.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"
#include "engine/scene/TouchDispatcher.h"

namespace engine {

Layer* Layer::create()
{
    Layer* layer = autoreleased(new Layer);
    return layer->init() ? layer : nullptr;
}

// Also covers a layer destroyed without a preceding onExit.
Layer::~Layer() { TouchDispatcher::shared().forgetLayer(this); }

bool Layer::init()
{
    if (!Node::init())
        return false;
    setContentSize(Director::shared().getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled)
{
    touchEnabled_ = enabled;
    if (!enabled)
        TouchDispatcher::shared().forgetLayer(this);
}

void Layer::onExit()
{
    TouchDispatcher::shared().forgetLayer(this);
    Node::onExit();
}

} // namespace engine
