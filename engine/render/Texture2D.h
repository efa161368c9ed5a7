#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/FontDefinition.h"
#include "engine/render/Lanes.h"
#include "engine/scene/TextureBase.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace engine {

class Image;

// A texture of the software renderer: RGBA texels, row 0 at the top of the
// picture. The texels can be lost with the (simulated) graphics context;
// TextureCache then rebuilds them from the registered image or the text the
// texture was made from, and a texture that has neither stays empty (drawn
// as nothing) until someone sets new texels.
class Texture2D : public TextureBase {
public:
    // Autoreleased; null when the image is empty. The image is not kept.
    static Texture2D* createWithImage(const Image* image);
    // Autoreleased; the text rendered with the font definition (see
    // TextRenderer). Null when no font can be found. Such a texture is
    // rebuilt after a context loss by rendering the text again.
    static Texture2D* createWithString(const std::string& text, const FontDefinition& font);
    // Autoreleased; takes width × height × 4 bytes, rows from the top.
    static Texture2D* createWithData(std::vector<std::uint8_t> texels, int width, int height,
                                     bool premultipliedAlpha);

    bool initWithImage(const Image* image);
    bool initWithData(std::vector<std::uint8_t> texels, int width, int height, bool premultipliedAlpha);

    int getPixelsWide() const override { return width_; }
    int getPixelsHigh() const override { return height_; }
    // In points; the content scale factor is 1, so the same as the pixels.
    Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

    bool hasPremultipliedAlpha() const override { return premultipliedAlpha_; }
    void setPremultipliedAlpha(bool premultiplied) { premultipliedAlpha_ = premultiplied; }
    // Linear filtering (anti-aliased) or nearest texel (aliased).
    void setAntiAliasTexParameters() { antiAliased_ = true; }
    void setAliasTexParameters() { antiAliased_ = false; }
    bool isAntiAliased() const { return antiAliased_; }

    // False after a context loss until the texture is rebuilt.
    bool hasTexels() const { return !texels_.empty(); }
    const std::vector<std::uint8_t>& getTexels() const { return texels_; }
    // True when every texel is the same (a texture for flat colour): then
    // a sample at any finite coordinates is that texel.
    bool isUniform() const { return uniform_; }
    // Marks of the squares of tileSide × tileSide texels: markAnyByte when
    // one of its texels has a byte that is not 0, markAlpha when one has an
    // alpha that is not 0. True when a square that meets the texels from
    // (firstX, firstY) to (lastX, lastY), inside the texture, has the mark.
    // The marks are made when first asked for, or by makeTileMarks: before
    // threads that share the texture ask (asking reads it only, then).
    static constexpr int tileSide = 2;
    static constexpr std::uint8_t markAnyByte = 1, markAlpha = 2;
    bool anyTileMarked(int firstX, int firstY, int lastX, int lastY, std::uint8_t mark) const
    {
        if (tiles_.empty() && !makeTiles())
            return false;
        const std::size_t across = static_cast<std::size_t>(width_ + tileSide - 1) / tileSide;
        for (int y = firstY / tileSide; y <= lastY / tileSide; ++y) {
            const std::uint8_t* row = &tiles_[static_cast<std::size_t>(y) * across];
            for (int x = firstX / tileSide; x <= lastX / tileSide; ++x)
                if (row[x] & mark)
                    return true;
        }
        return false;
    }
    void makeTileMarks() const
    {
        if (tiles_.empty())
            makeTiles();
    }
    // The texel at (x, y), clamped to the edges; transparent when empty.
    Color4B texelAt(int x, int y) const;
    // Sampled at texture coordinates (u, v) in 0..1 (v = 0 at the top),
    // nearest or linear by the filter; components 0..1.
    [[gnu::always_inline]] inline Color4F sample(float u, float v) const;
    // The same sample, or false (and `texel` left as it is) when every
    // texel it reads lacks `Mark` (a tile mark; 0: never false). Under a
    // blend that draws such texels as nothing, the canvas passes over it.
    template <std::uint8_t Mark>
    [[gnu::always_inline]] inline bool sampleUnlessBlank(float u, float v, lanes::Floats& texel) const;

    // What the simulated context loss does to every live texture.
    void dropTexels();

    // Changes whenever the texels do, and differs between any two textures:
    // a GL texture made from one revision is up to date while it holds.
    std::uint64_t getRevision() const { return revision_; }

    // The text and font a string texture was made from (empty otherwise).
    const std::string& getSourceText() const { return sourceText_; }
    const FontDefinition& getSourceFont() const { return sourceFont_; }
    bool isStringTexture() const { return isStringTexture_; }

protected:
    Texture2D();
    ~Texture2D() override;

private:
    friend class TextureCache;
    int width_ = 0;
    int height_ = 0;
    bool premultipliedAlpha_ = false;
    bool antiAliased_ = true;
    std::vector<std::uint8_t> texels_;
    bool uniform_ = false;
    mutable std::vector<std::uint8_t> tiles_; // empty until asked for
    // False without texels.
    bool makeTiles() const;
    std::uint64_t revision_ = 0;
    bool isStringTexture_ = false;
    std::string sourceText_;
    FontDefinition sourceFont_;
};

// Here, and always inlined, so that the canvas's inner loop calls no
// function for a texel. A
// sample whose four texels lie inside the texture reads them directly; at
// the edges they are clamped (texelAt). Either way the arithmetic is the
// same.
inline Color4F Texture2D::sample(float u, float v) const
{
    lanes::Floats texel{};
    sampleUnlessBlank<0>(u, v, texel);
    return {texel[0], texel[1], texel[2], texel[3]};
}

template <std::uint8_t Mark>
inline bool Texture2D::sampleUnlessBlank(float u, float v, lanes::Floats& texel) const
{
    auto marked = [](std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        if constexpr (Mark == markAlpha)
            return a != 0;
        else
            return (r | g | b | a) != 0;
    };
    // Four bytes as one word: not 0 when one of them is not.
    auto markedAt = [&](const std::uint8_t* t) {
        if constexpr (Mark == markAlpha) {
            return t[3] != 0;
        } else {
            std::uint32_t word;
            std::memcpy(&word, t, 4);
            return word != 0;
        }
    };
    auto markedTexel = [&](Color4B t) { return marked(t.r, t.g, t.b, t.a); };
    if (texels_.empty()) {
        texel = lanes::all(0);
        return Mark == 0;
    }
    float x = u * width_, y = v * height_;
    if (!antiAliased_) {
        Color4B t = texelAt(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
        if (Mark != 0 && !markedTexel(t))
            return false;
        texel = lanes::ofBytes(t.r, t.g, t.b, t.a) / lanes::all(255.0f);
        return true;
    }
    // Linear filtering between the four nearest texel centres, the four
    // channels at once: each is a + (b − a) × fx across, then the same
    // down, over 255 (byte differences are exact in floats).
    x -= 0.5f;
    y -= 0.5f;
    int x0 = lanes::floorToInt(x), y0 = lanes::floorToInt(y);
    const lanes::Floats fx = lanes::all(x - x0), fy = lanes::all(y - y0);
    auto mix = [&](lanes::Floats a, lanes::Floats b, lanes::Floats c, lanes::Floats d) {
        const lanes::Floats top = a + (b - a) * fx;
        const lanes::Floats bottom = c + (d - c) * fx;
        return (top + (bottom - top) * fy) / lanes::all(255.0f);
    };
    if (x0 >= 0 && y0 >= 0 && x0 + 1 < width_ && y0 + 1 < height_) {
        const std::uint8_t* t00 = &texels_[(static_cast<std::size_t>(y0) * width_ + x0) * 4];
        const std::uint8_t* t10 = t00 + 4;
        const std::uint8_t* t01 = t00 + static_cast<std::size_t>(width_) * 4;
        const std::uint8_t* t11 = t01 + 4;
        if (Mark != 0 && !markedAt(t00) && !markedAt(t10) && !markedAt(t01) && !markedAt(t11))
            return false;
        auto at = [](const std::uint8_t* t) { return lanes::ofBytes(t[0], t[1], t[2], t[3]); };
        texel = mix(at(t00), at(t10), at(t01), at(t11));
        return true;
    }
    Color4B t00 = texelAt(x0, y0), t10 = texelAt(x0 + 1, y0), t01 = texelAt(x0, y0 + 1),
            t11 = texelAt(x0 + 1, y0 + 1);
    if (Mark != 0 && !markedTexel(t00) && !markedTexel(t10) && !markedTexel(t01) && !markedTexel(t11))
        return false;
    auto at = [](Color4B t) { return lanes::ofBytes(t.r, t.g, t.b, t.a); };
    texel = mix(at(t00), at(t10), at(t01), at(t11));
    return true;
}

} // namespace engine
