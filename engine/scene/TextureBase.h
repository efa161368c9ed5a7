#pragma once

#include "engine/base/Ref.h"

namespace engine {

// The scene graph's view of a texture: what a sprite needs to map a texel
// region onto its quad. The renderer's texture class implements it; the
// scene graph never looks at texels, it hands the texture back to the
// renderer (NodeRenderer::drawTexturedQuad).
class TextureBase : public Ref {
public:
    virtual int getPixelsWide() const = 0;
    virtual int getPixelsHigh() const = 0;
    virtual bool hasPremultipliedAlpha() const = 0;

protected:
    TextureBase() = default;
};

} // namespace engine
