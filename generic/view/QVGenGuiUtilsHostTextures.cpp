// Textures of shapes the host draws (rounded rectangles, circles, X marks,
// stars, lines), through QVGenGuiImage.

#include "generic/view/QVGenGuiUtils.h"

#include "engine/render/TextureCache.h"
#include "generic/view/QVGenGuiImage.h"

#include <cmath>
#include <functional>

namespace {

// Drops the fraction toward zero and turns NaN and infinities into 0. The limit of 2e9 lies just
// inside a 32-bit int, so the cast stays defined.
int truncated(float value)
{
    return std::isfinite(value) ? static_cast<int>(std::fmax(-2e9f, std::fmin(value, 2e9f))) : 0;
}

// Makes the image, turns it into a texture and registers the image so that
// the texture is rebuilt after a lost context.
engine::Texture2D* textureFromHost(const std::function<bool(QVGenGuiImage&)>& draw)
{
    // The image is autoreleased, so neither the failing nor the successful path releases it here.
    // The callback runs before this function returns, which is what lets the callers' lambdas
    // capture their parameters by reference.
    QVGenGuiImage* image = QVGenGuiImage::create();
    if (!draw(*image))
        return nullptr;
    // May give null; then nothing is registered and the caller receives the null, just as when the
    // host drew nothing.
    engine::Texture2D* texture = engine::Texture2D::createWithImage(image);
    if (texture)
        engine::TextureCache::shared().registerImage(texture, image);
    return texture;
}

} // namespace

// Only the bitmap's width and height become whole numbers: 64.7 by 32.2 asks for 64 by 32. Radii
// and stroke width keep their fractions.
engine::Texture2D* QVGenGuiUtils::textureRoundedRect(float width, float height, float radiusX, float radiusY,
                                                     engine::Color4F fill, engine::Color4F stroke, float strokeWidth)
{
    return textureFromHost([&](QVGenGuiImage& image) {
        return image.initWithRoundedRect(radiusX, radiusY, truncated(width), truncated(height), fill, stroke,
                                         strokeWidth);
    });
}

engine::Texture2D* QVGenGuiUtils::textureCircleInRect(float width, float height, float radius, engine::Color4F fill,
                                                      engine::Color4F stroke, float strokeWidth)
{
    return textureFromHost([&](QVGenGuiImage& image) {
        // The radius moves ahead of the size here: the image's init methods take their shape value
        // first, the texture helpers take width and height first.
        return image.initWithCircle(radius, truncated(width), truncated(height), fill, stroke, strokeWidth);
    });
}

engine::Texture2D* QVGenGuiUtils::textureCircleGradientInRect(float width, float height, float radius,
                                                              engine::Color4F first, engine::Color4F second, float last)
{
    return textureFromHost([&](QVGenGuiImage& image) {
        // The size is truncated as for the other shapes, while the radius and `last` reach the
        // host request as floats.
        return image.initWithCircleGradient(radius, truncated(width), truncated(height), first, second, last);
    });
}

engine::Texture2D* QVGenGuiUtils::textureXInRect(float width, float height, float first, engine::Color4F color,
                                                 float strokeWidth)
{
    return textureFromHost([&](QVGenGuiImage& image) {
        // `first` and the stroke width are handed on unrounded.
        return image.initWithX(first, truncated(width), truncated(height), color, strokeWidth);
    });
}

engine::Texture2D* QVGenGuiUtils::textureStarInRect(float width, float height, engine::Color4F color)
{
    return textureFromHost(
        [&](QVGenGuiImage& image) { return image.initWithStar(truncated(width), truncated(height), color); });
}

engine::Texture2D* QVGenGuiUtils::textureLineInRect(engine::Size bitmapSize, engine::Point start, engine::Point end,
                                                    float lineWidth, engine::Color4F color)
{
    // Unlike the other shapes, the bitmap size is passed on as the float Size it came in, without
    // truncated().
    return textureFromHost(
        [&](QVGenGuiImage& image) { return image.initWithLine(bitmapSize, start, end, lineWidth, color); });
}
