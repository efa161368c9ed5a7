#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/AffineTransform.h"

#include <cstddef>
#include <vector>

namespace engine {

// The GL-like state the engine's drawing needs, kept alike by the software
// canvas and the GL draw target: a transform stack, a scissor rectangle and
// blend factors.
class DrawState {
public:
    // Transform stack; the bottom entry is the identity.
    void pushTransform();
    void popTransform();
    void setTransform(const AffineTransform& transform) { transforms_.back() = transform; }
    // Applies `transform` before the current one (in the current space).
    void concatTransform(const AffineTransform& transform) { transforms_.back() = transforms_.back() * transform; }
    const AffineTransform& getTransform() const { return transforms_.back(); }
    std::size_t getTransformDepth() const { return transforms_.size(); }

    // Scissor rectangle in pixels (x, y from the bottom-left); a negative
    // size is taken as 0.
    struct PixelRect {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const PixelRect&) const = default;
    };
    void setScissorEnabled(bool enabled) { scissorEnabled_ = enabled; }
    bool isScissorEnabled() const { return scissorEnabled_; }
    void setScissorRect(int x, int y, int width, int height);
    Rect getScissorRect() const;
    const PixelRect& getScissorPixels() const { return scissor_; }

    void setBlendFunc(BlendFunc func) { blend_ = func; }
    BlendFunc getBlendFunc() const { return blend_; }

private:
    std::vector<AffineTransform> transforms_ = std::vector<AffineTransform>(1);
    bool scissorEnabled_ = false;
    PixelRect scissor_;
    BlendFunc blend_;
};

} // namespace engine
