#include "engine/render/RenderTexture.h"

#include "engine/render/CurrentCanvas.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

#include <cassert>

namespace engine {

RenderTexture::RenderTexture(int width, int height) : canvas_(width, height)
{
    texture_ = Texture2D::createWithData(canvas_.getPixels(), canvas_.getWidth(), canvas_.getHeight(), false);
}

RenderTexture* RenderTexture::create(int width, int height)
{
    if (width < 1 || height < 1 || width > Canvas::maxSide || height > Canvas::maxSide)
        return nullptr;
    auto* target = new RenderTexture(width, height);
    if (!target->texture_) {
        target->release();
        return nullptr;
    }
    return autoreleased(target);
}

void RenderTexture::begin()
{
    assert(!drawing_ && "RenderTexture::begin twice without end");
    pushCanvas(&canvas_);
    drawing_ = true;
}

void RenderTexture::beginWithClear(Color4F color)
{
    begin();
    canvas_.clear(color);
}

void RenderTexture::end()
{
    if (!drawing_)
        return;
    popCanvas();
    drawing_ = false;
    bool premultiplied = texture_->hasPremultipliedAlpha();
    texture_->initWithData(canvas_.getPixels(), canvas_.getWidth(), canvas_.getHeight(), premultiplied);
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
