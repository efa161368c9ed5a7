/*
 * Draws a region of a texture as one quad, tinted by the node's colour and opacity. The creation
 * overloads end in initWithTexture, which centres the anchor and sets texture and region. The
 * texture's alpha kind decides both the blend factors and the form of the quad colour, so the two
 * have to agree.
 */
#include "engine/scene/Sprite.h"

#include "engine/scene/NodeRenderer.h"

namespace engine {

namespace {
Rect wholeTexture(const TextureBase* texture)
{
    if (!texture)
        return {};
    return {0, 0, static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh())};
}

unsigned char scaleByte(unsigned char value, unsigned char factor)
{
    // Computes value × factor / 255 in int, rounded to nearest: 200 at opacity 128 gives 25727 /
    // 255 = 100, and a factor of 255 returns the value unchanged.
    return static_cast<unsigned char>((value * factor + 127) / 255);
}
} // namespace

Sprite* Sprite::create() { return createWithTexture(nullptr, {}); }

Sprite* Sprite::createWithTexture(TextureBase* texture) { return createWithTexture(texture, wholeTexture(texture)); }

Sprite* Sprite::createWithTexture(TextureBase* texture, Rect region)
{
    Sprite* sprite = autoreleased(new Sprite);
    return sprite->initWithTexture(texture, region) ? sprite : nullptr;
}

bool Sprite::initWithTexture(TextureBase* texture, Rect region)
{
    if (!Node::init())
        return false;
    setAnchorPoint({0.5f, 0.5f});
    setTexture(texture);
    setTextureRect(region);
    return true;
}

void Sprite::setTexture(TextureBase* texture)
{
    texture_ = texture;
    // Replaces the blend factors on each texture change; the region and content size stay as they
    // were.
    blend_ = texture && texture->hasPremultipliedAlpha() ? blendFactorsPremultiplied : blendFactorsStraightAlpha;
}

void Sprite::setTextureRect(Rect region)
{
    region_ = region;
    setContentSize(region.size);
}

Color4B Sprite::getQuadColor() const
{
    Color3B color = getColor();
    unsigned char opacity = getOpacity();
    // Premultiplied texels need a tint whose colour channels are already scaled by the opacity.
    if (texture_ && texture_->hasPremultipliedAlpha())
        return {scaleByte(color.r, opacity), scaleByte(color.g, opacity), scaleByte(color.b, opacity), opacity};
    return {color.r, color.g, color.b, opacity};
}

void Sprite::draw(NodeRenderer& renderer)
{
    if (!texture_ || texture_->getPixelsWide() <= 0 || texture_->getPixelsHigh() <= 0)
        return;
    auto [left, right, top, bottom] = texture_->coordinatesOf(region_, flipX_, flipY_);
    Size size = getContentSize();
    // v runs downwards while y runs upwards, so the lower corners take the bottom coordinate.
    const NodeRenderer::TexturedCorner corners[4] = {
        {{0, 0}, left, bottom},
        {{size.width, 0}, right, bottom},
        {{0, size.height}, left, top},
        {{size.width, size.height}, right, top},
    };
    renderer.drawTexturedQuad(*texture_, corners, getQuadColor(), blend_);
}

} // namespace engine
