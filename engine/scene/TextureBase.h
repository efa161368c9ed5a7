#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <utility>

namespace engine {

// Where a texel rectangle lies in a texture, in fractions of its width and
// height. `left` is greater than `right` for a region mirrored sideways,
// `top` greater than `bottom` for one mirrored upside down.
struct TextureCoordinates {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// The scene graph's view of a texture: what a sprite needs to map a texel
// region onto its quad. The renderer's texture class implements it; the
// scene graph never looks at texels, it hands the texture back to the
// renderer (NodeRenderer::drawTexturedQuad).
class TextureBase : public Ref {
public:
    virtual int getPixelsWide() const = 0;
    virtual int getPixelsHigh() const = 0;
    virtual bool hasPremultipliedAlpha() const = 0;

    // The coordinates of `region` (in texels), mirrored as asked. The
    // caller makes sure the texture has texels in both directions.
    TextureCoordinates coordinatesOf(Rect region, bool flipX, bool flipY) const
    {
        float w = static_cast<float>(getPixelsWide()), h = static_cast<float>(getPixelsHigh());
        TextureCoordinates c{region.getMinX() / w, region.getMaxX() / w, region.getMinY() / h, region.getMaxY() / h};
        if (flipX)
            std::swap(c.left, c.right);
        if (flipY)
            std::swap(c.top, c.bottom);
        return c;
    }

protected:
    TextureBase() = default;
};

} // namespace engine
