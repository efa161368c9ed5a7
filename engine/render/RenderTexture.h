#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Canvas.h"

namespace engine {

class Image;
class Texture2D;

// An off-screen render target: drawing between begin and end goes into its
// own canvas, and end copies the result into its texture.
//
// Like a GL framebuffer texture, the texture's rows are the canvas rows as
// they are, the bottom row first, so a picture drawn upright shows upside
// down when the texture is drawn normally; draw into it flipped (or draw its
// texture flipped) to get an upright result.
class RenderTexture : public Ref {
public:
    // Autoreleased, transparent; null for sizes below 1 pixel or above
    // Canvas::maxSide.
    static RenderTexture* create(int width, int height);

    // Makes the canvas current (with the identity transform).
    void begin();
    void beginWithClear(Color4F color);
    // Restores the previous canvas and updates the texture.
    void end();

    Canvas& getCanvas() { return canvas_; }
    // Valid for the life of the render target (and longer when retained).
    Texture2D* getTexture() const { return texture_.get(); }
    // Autoreleased copy of the texture's texels (rows as the texture has
    // them), fit to rebuild the texture after a context loss.
    Image* newImage() const;

private:
    RenderTexture(int width, int height);
    Canvas canvas_;
    RefPtr<Texture2D> texture_;
    bool drawing_ = false;
};

} // namespace engine
