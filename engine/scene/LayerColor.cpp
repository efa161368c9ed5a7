/*
 * Splits one RGBA colour into the node's colour and opacity at creation and joins them again at
 * each draw, so a later setColor, setOpacity or fade shows at the next visit.
 */
#include "engine/scene/LayerColor.h"

#include "engine/scene/Director.h"
#include "engine/scene/NodeRenderer.h"

namespace engine {

LayerColor* LayerColor::create(Color4B color)
{
    Size size = Director::shared().getWinSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(Color4B color, float width, float height)
{
    LayerColor* layer = autoreleased(new LayerColor);
    return layer->initWithColor(color, width, height) ? layer : nullptr;
}

bool LayerColor::initWithColor(Color4B color, float width, float height)
{
    if (!Layer::init())
        return false;
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    // Has to follow Layer::init, which sets the window size and would overwrite the given one.
    setContentSize({width, height});
    return true;
}

void LayerColor::draw(NodeRenderer& renderer)
{
    Size size = getContentSize();
    // In drawSolidQuad's corner order: bottom row first, each row left to right.
    const Point corners[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    Color3B color = getColor();
    renderer.drawSolidQuad(corners, {color.r, color.g, color.b, getOpacity()}, blend_);
}

} // namespace engine
