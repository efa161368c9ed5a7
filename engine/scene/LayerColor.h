#pragma once

#include "engine/scene/BlendFactors.h"
#include "engine/scene/Layer.h"

namespace engine {

// A layer filled with one colour (and opacity) over its content size,
// blended with its blend factors (straight alpha by default).
class LayerColor : public Layer {
public:
    // Autoreleased; the size is the window size unless given.
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);
    bool initWithColor(Color4B color, float width, float height);

    void changeWidth(float width) { setContentSize({width, getContentSize().height}); }
    void changeHeight(float height) { setContentSize({getContentSize().width, height}); }
    void changeWidthAndHeight(float width, float height) { setContentSize({width, height}); }

    BlendFactors getBlendFunc() const { return blend_; }
    void setBlendFunc(BlendFactors blend) { blend_ = blend; }

    void draw(NodeRenderer& renderer) override;

protected:
    LayerColor() = default;

private:
    BlendFactors blend_ = blendFactorsStraightAlpha;
};

} // namespace engine
