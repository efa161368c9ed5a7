/*
 * Builds textures from images, raw bytes or text and keeps what is derived from the texels in step
 * with them. The create methods all end in initWithData, which checks the size, takes the bytes
 * and renews the uniform flag, tile marks and revision; dropTexels resets the same state when the
 * texels go. Constructor and destructor report the texture to TextureCache.
 */
#include "engine/render/Texture2D.h"

#include "engine/render/Image.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::uint64_t nextRevision()
{
    // One counter serves all textures, which keeps their revisions apart; the first number given
    // out is 1.
    static std::uint64_t revision = 0;
    return ++revision;
}
} // namespace

Texture2D::Texture2D() : revision_(nextRevision())
{
    TextureCache::shared().textureCreated(this);
}

Texture2D::~Texture2D()
{
    TextureCache::shared().textureDestroyed(this);
}

Texture2D* Texture2D::createWithImage(const Image* image)
{
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        // Not yet in the autorelease pool, so a failed texture has to be released by hand.
        texture->release();
        return nullptr;
    }
    return autoreleased(texture);
}

Texture2D* Texture2D::createWithData(std::vector<std::uint8_t> texels, int width, int height, bool premultipliedAlpha)
{
    auto* texture = new Texture2D();
    if (!texture->initWithData(std::move(texels), width, height, premultipliedAlpha)) {
        texture->release();
        return nullptr;
    }
    return autoreleased(texture);
}

Texture2D* Texture2D::createWithString(const std::string& text, const FontDefinition& font)
{
    Image* image = TextRenderer::renderText(text, font);
    Texture2D* texture = image ? createWithImage(image) : nullptr;
    if (!texture)
        return nullptr;
    texture->isStringTexture_ = true;
    texture->sourceText_ = text;
    texture->sourceFont_ = font;
    return texture;
}

bool Texture2D::initWithImage(const Image* image)
{
    if (!image || image->isEmpty())
        return false;
    return initWithData(image->getData(), image->getWidth(), image->getHeight(), image->hasPremultipliedAlpha());
}

bool Texture2D::initWithData(std::vector<std::uint8_t> texels, int width, int height, bool premultipliedAlpha)
{
    // The product is formed in size_t, where large sides do not overflow an int. A refusal leaves
    // the old texels and revision untouched.
    if (width <= 0 || height <= 0 ||
        texels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return false;
    texels_ = std::move(texels);
    uniform_ = true;
    // Compares each texel with the first and stops at the first difference; a single texel counts
    // as uniform.
    for (std::size_t i = 4; i < texels_.size() && uniform_; i += 4)
        uniform_ = std::equal(&texels_[i], &texels_[i] + 4, &texels_[0]);
    // Old marks describe the old texels; an empty vector makes the next query build them again.
    tiles_.clear();
    revision_ = nextRevision();
    width_ = width;
    height_ = height;
    premultipliedAlpha_ = premultipliedAlpha;
    return true;
}

void Texture2D::dropTexels()
{
    texels_.clear();
    // clear() alone would keep the memory. Width and height stay, so the texture still reports its
    // size while empty.
    texels_.shrink_to_fit();
    uniform_ = false;
    tiles_.clear();
    revision_ = nextRevision();
}

bool Texture2D::makeTiles() const
{
    if (texels_.empty())
        return false;
    // Rounded up so that an odd edge gets its own tile: with a side of 2, a width of 5 gives (5 +
    // 1) / 2 = 3 tiles.
    const int across = (width_ + tileSide - 1) / tileSide, down = (height_ + tileSide - 1) / tileSide;
    tiles_.assign(static_cast<std::size_t>(across) * down, 0);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const std::uint8_t* p = &texels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
            std::uint8_t& tile = tiles_[static_cast<std::size_t>(y / tileSide) * across + x / tileSide];
            // The marks differ for colour without alpha: a texel (255, 0, 0, 0) sets markAnyByte
            // but not markAlpha.
            if (p[0] | p[1] | p[2] | p[3])
                tile |= markAnyByte;
            if (p[3])
                tile |= markAlpha;
        }
    return true;
}

Color4B Texture2D::texelAt(int x, int y) const
{
    if (texels_.empty())
        return {};
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = &texels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

} // namespace engine
