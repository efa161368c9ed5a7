/*
 * Redirects drawing to a private target and copies the outcome into a texture. begin() pushes the
 * target on the draw target stack; end() pops it and reads its pixels back, so the texture changes
 * only at end(). Calls must be paired and nested properly with other users of that stack.
 */
#include "engine/render/RenderTexture.h"

#include "engine/render/Canvas.h"
#include "engine/render/CurrentCanvas.h"
#include "engine/render/DrawTarget.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GLDevice.h"
#include "engine/render/gl/GLFramebufferTarget.h"

#include <cassert>

namespace engine {

RenderTexture::RenderTexture(std::unique_ptr<DrawTarget> target) : target_(std::move(target))
{
    int width = target_->getWidth(), height = target_->getHeight();
    // Zeroed texels give the texture its size and a transparent content before the first end().
    std::vector<std::uint8_t> transparent(static_cast<std::size_t>(width) * height * 4, 0);
    texture_ = Texture2D::createWithData(std::move(transparent), width, height, false);
}

RenderTexture::~RenderTexture() = default;

RenderTexture* RenderTexture::create(int width, int height)
{
    if (width < 1 || height < 1 || width > Canvas::maxSide || height > Canvas::maxSide)
        return nullptr;
    std::unique_ptr<DrawTarget> target;
    if (gl::isGLRendering()) {
        target = gl::makeFramebufferTarget(width, height);
        if (!target)
            return nullptr;
    } else {
        target = CanvasDrawTarget::withCanvasOfItsOwn(width, height);
    }
    auto* renderTexture = new RenderTexture(std::move(target));
    if (!renderTexture->texture_) {
        // Not yet autoreleased at this point, so it has to be released by hand.
        renderTexture->release();
        return nullptr;
    }
    return autoreleased(renderTexture);
}

void RenderTexture::begin()
{
    assert(!drawing_ && "RenderTexture::begin twice without end");
    // The stack gets a raw pointer, so this object must stay alive until end().
    pushDrawTarget(target_.get());
    drawing_ = true;
}

void RenderTexture::beginWithClear(Color4F color)
{
    begin();
    target_->clear(color);
}

void RenderTexture::end()
{
    // An end() without begin() must not pop somebody else's target.
    if (!drawing_)
        return;
    popDrawTarget();
    drawing_ = false;
    // The texture's own alpha setting is passed back in, so refilling it does not change how its
    // colours are interpreted.
    bool premultiplied = texture_->hasPremultipliedAlpha();
    texture_->initWithData(target_->readPixels(), target_->getWidth(), target_->getHeight(), premultiplied);
}

Image* RenderTexture::newImage() const
{
    if (!texture_->hasTexels())
        return nullptr;
    Image* image = Image::create();
    image->initWithRawData(texture_->getTexels(), texture_->getPixelsWide(), texture_->getPixelsHigh(),
                           texture_->hasPremultipliedAlpha());
    return image;
}

} // namespace engine
