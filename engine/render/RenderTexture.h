#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

#include <memory>

namespace engine {

class DrawTarget;
class Image;
class Texture2D;

// An off-screen render target: drawing between begin and end goes into its
// own target (a framebuffer while the GL renderer is in charge, a software
// canvas otherwise), and end copies the result into its texture.
//
// Like a GL framebuffer texture, the texture's rows are the target's rows as
// they are, the bottom row first, so a picture drawn upright shows upside
// down when the texture is drawn normally; draw into it flipped (or draw its
// texture flipped) to get an upright result.
class RenderTexture : public Ref {
public:
    // Autoreleased, transparent; null for sizes below 1 pixel or above
    // Canvas::maxSide, or when no framebuffer can be made.
    static RenderTexture* create(int width, int height);

    // Makes the target current (with the identity transform).
    void begin();
    void beginWithClear(Color4F color);
    // Restores the previous target and updates the texture.
    void end();

    DrawTarget& getTarget() { return *target_; }
    // Valid for the life of the render target (and longer when retained).
    Texture2D* getTexture() const { return texture_.get(); }
    // Autoreleased copy of the texture's texels (rows as the texture has
    // them), fit to rebuild the texture after a context loss.
    Image* newImage() const;

private:
    RenderTexture(std::unique_ptr<DrawTarget> target);
    ~RenderTexture() override;
    std::unique_ptr<DrawTarget> target_;
    RefPtr<Texture2D> texture_;
    bool drawing_ = false;
};

} // namespace engine
