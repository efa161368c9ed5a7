/*
 * Draws lines of text into an RGBA image with FreeType. renderText resolves the font name to a
 * file and a cached face, sizes the face, measures the lines, settles the box and draws glyph
 * coverage into a float plane; shadow, stroke and fill are then composed from that plane into
 * bytes. Names and faces are shared by the whole process without a lock, and a face holds one
 * current size and one glyph slot, so two renderings must not run at the same time.
 */
#include "engine/render/TextRenderer.h"

#include "engine/render/Image.h"
#include "engine/render/SystemFonts.h"
#include "host/Log.h"
#include "host/Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sys/stat.h>
#include <vector>

namespace engine {

namespace {

// Boxes larger than this are refused: text textures are labels, and a
// runaway size must not allocate without bound.
constexpr int maxTextSide = 4096;

// Two caches in a chain: a font name leads to a file and a file to its face, so names that resolve
// to the same file share one face.
struct FontLibrary {
    FT_Library library = nullptr;
    std::map<std::string, std::string> files;  // font name -> file
    std::map<std::string, FT_Face> faces;      // file -> face (null: failed)

    static FontLibrary& shared()
    {
        // Kept for the life of the process on purpose: reopening faces for
        // every label would be slow, and tearing FreeType down at exit buys
        // nothing.
        static FontLibrary* instance = new FontLibrary();
        return *instance;
    }

    FT_Face face(const std::string& file)
    {
        auto it = faces.find(file);
        if (it != faces.end())
            return it->second;
        FT_Face face = nullptr;
        // FreeType is started by the first file that needs it. A failure here or in opening the
        // file is stored as null below, and that file is not tried again.
        if (!library && FT_Init_FreeType(&library) != 0)
            library = nullptr;
        // Index 0 takes the first face of a collection such as a .ttc.
        if (library && FT_New_Face(library, file.c_str(), 0, &face) != 0)
            face = nullptr;
        faces[file] = face;
        return face;
    }
};

bool isRegularFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::u32string> splitLines(const std::string& text)
{
    std::u16string utf16 = host::utf8ToUtf16(text);
    // Starting with one line means that empty text still gives one empty line, so lines.size() - 1
    // in renderText cannot wrap around. A trailing newline adds an empty line too.
    std::vector<std::u32string> lines(1);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] < 0xE000) {
            // Joins a surrogate pair into one code point: for D83D DE00, 0x3D << 10 is 0xF400,
            // plus 0x200 is 0xF600, plus 0x10000 is 0x1F600. An unpaired surrogate goes through as
            // it is.
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        }
        if (c == U'\n')
            lines.emplace_back();
        else
            lines.back().push_back(c);
    }
    return lines;
}

// One coverage plane, 0..1, rows from the top.
struct Plane {
    int width = 0, height = 0;
    std::vector<float> values;
    Plane(int w, int h) : width(w), height(h), values(static_cast<std::size_t>(w) * h, 0.0f) {}
    // Reads outside the plane give 0, which lets the stroke and the shifted shadow look past the
    // edges.
    float at(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0;
        return values[static_cast<std::size_t>(y) * width + x];
    }
    // Unchecked, unlike at(): the caller keeps x and y inside the plane.
    float& ref(int x, int y) { return values[static_cast<std::size_t>(y) * width + x]; }
};

// The kerning from `previous` to `glyph`, in 26.6 units: 0 after the start
// of a line, for a missing glyph, and for a face without kerning.
long kerningBetween(FT_Face face, FT_UInt previous, FT_UInt glyph)
{
    FT_Vector kerning;
    if (previous && glyph && FT_HAS_KERNING(face) &&
        FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kerning) == 0)
        return kerning.x;
    return 0;
}

// Adds kerning and advances in 26.6 units, 64 to a pixel, and rounds up once at the end: 130 units
// give (130 + 63) >> 6 = 3 pixels. The steps must match those of drawLine, or centred and
// right-aligned lines would be placed by a width they do not have.
int lineWidth(FT_Face face, const std::u32string& line)
{
    long width = 0;
    FT_UInt previous = 0;
    for (char32_t c : line) {
        FT_UInt glyph = FT_Get_Char_Index(face, c);
        width += kerningBetween(face, previous, glyph);
        if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) == 0)
            width += face->glyph->advance.x;
        previous = glyph;
    }
    return static_cast<int>((width + 63) >> 6);
}

void drawLine(FT_Face face, const std::u32string& line, int penX, int baseline, Plane& plane)
{
    // The pen stays in 26.6 units and is cut to whole pixels only to place a glyph, so fractions
    // carry over to the next glyph.
    long pen = static_cast<long>(penX) << 6;
    FT_UInt previous = 0;
    for (char32_t c : line) {
        FT_UInt glyph = FT_Get_Char_Index(face, c);
        pen += kerningBetween(face, previous, glyph);
        previous = glyph;
        // A glyph that fails to load is skipped without an advance, as in lineWidth.
        if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) != 0)
            continue;
        FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        int left = static_cast<int>(pen >> 6) + slot->bitmap_left;
        // bitmap_top counts upwards from the baseline while rows count downwards: baseline 20 and
        // bitmap_top 14 put the first row at 6.
        int top = baseline - slot->bitmap_top;
        // Only 8-bit grey is drawn; a glyph in another pixel mode leaves a gap as wide as its
        // advance.
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                for (unsigned column = 0; column < bitmap.width; ++column) {
                    int x = left + static_cast<int>(column), y = top + static_cast<int>(row);
                    if (x < 0 || y < 0 || x >= plane.width || y >= plane.height)
                        continue;
                    float value = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column] / 255.0f;
                    float& cell = plane.ref(x, y);
                    // Overlapping glyphs add up, held at 1: coverage 0.7 and 0.6 give 1, not 1.3.
                    cell = std::min(1.0f, cell + value);
                }
            }
        }
        pen += slot->advance.x;
    }
}

// Grows the coverage by a disc of `radius` pixels (the stroke around glyphs).
Plane dilate(const Plane& source, float radius)
{
    Plane result(source.width, source.height);
    // Each pixel takes the largest coverage within the disc around it, so soft glyph edges stay
    // soft. With radius 1 the bound below is 1.5: the direct neighbours, at squared distance 1,
    // count and the diagonal ones, at 2, do not.
    int reach = static_cast<int>(std::ceil(radius));
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) {
            float best = 0;
            // Coverage cannot pass 1, so no further rows are searched once it is reached.
            // Elsewhere the work per pixel grows with the square of the radius.
            for (int dy = -reach; dy <= reach && best < 1; ++dy)
                for (int dx = -reach; dx <= reach; ++dx)
                    if (dx * dx + dy * dy <= radius * radius + 0.5f)
                        best = std::max(best, source.at(x + dx, y + dy));
            result.ref(x, y) = best;
        }
    return result;
}

// Premultiplied "over": the layer of `color` and coverage `alpha` on top.
void over(float* pixel, Color3B color, float alpha)
{
    // The colour is multiplied by its coverage here, so the pixel below must already be
    // premultiplied. White at 0.25 over opaque black gives 0.25 in each colour and 0.25 + 1 × 0.75
    // = 1 in alpha.
    float inverse = 1 - alpha;
    pixel[0] = color.r / 255.0f * alpha + pixel[0] * inverse;
    pixel[1] = color.g / 255.0f * alpha + pixel[1] * inverse;
    pixel[2] = color.b / 255.0f * alpha + pixel[2] * inverse;
    pixel[3] = alpha + pixel[3] * inverse;
}

} // namespace

std::string TextRenderer::resolveFontFile(const std::string& fontName)
{
    FontLibrary& fonts = FontLibrary::shared();
    auto it = fonts.files.find(fontName);
    if (it != fonts.files.end())
        return it->second;
    std::string file;
    // A name with a slash is a path, used when it is a regular file and not searched for as a
    // family.
    if (fontName.find('/') != std::string::npos) {
        if (isRegularFile(fontName))
            file = fontName;
    } else if (!fontName.empty()) {
        file = findSystemFont(fontName);
    }
    // Reached by an empty name, a path that is no file and a family without a match alike.
    if (file.empty())
        file = findSystemFont("sans-serif");
    // Fallbacks and empty results are cached too, so a font installed later goes unnoticed for a
    // name already asked for.
    fonts.files[fontName] = file;
    return file;
}

Image* TextRenderer::renderText(const std::string& text, const FontDefinition& font)
{
    std::string file = resolveFontFile(font.fontName);
    FT_Face face = file.empty() ? nullptr : FontLibrary::shared().face(file);
    if (!face) {
        host::log(host::LogPriority::Error, "engine", "TextRenderer: no font for \"%s\"", font.fontName.c_str());
        return nullptr;
    }
    // The face is shared by all sizes of its font, so the size is set on each call before anything
    // is measured.
    int pixelSize = std::clamp(font.fontSize, 1, 1024);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
        return nullptr;

    std::vector<std::u32string> lines = splitLines(text);
    int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    // The descender is negative below the baseline, hence the sign.
    int descender = static_cast<int>(-(face->size->metrics.descender >> 6));
    int lineHeight = static_cast<int>(face->size->metrics.height >> 6);
    // Line height counts only between baselines: three lines of height 20 with ascender 15 and
    // descender 4 take 2 × 20 + 19 = 59.
    int blockHeight = static_cast<int>(lines.size() - 1) * lineHeight + ascender + descender;
    std::vector<int> widths;
    int blockWidth = 0;
    for (const auto& line : lines) {
        widths.push_back(lineWidth(face, line));
        blockWidth = std::max(blockWidth, widths.back());
    }

    int margin = font.strokeEnabled ? static_cast<int>(std::ceil(font.strokeSize)) : 0;
    int boxWidth = static_cast<int>(std::ceil(font.dimensions.width));
    int boxHeight = static_cast<int>(std::ceil(font.dimensions.height));
    // One missing dimension gives up both: a box of 200 by 0 is fitted to the text in width as
    // well. Text of 50 by 20 with a stroke of 1.5 has a margin of 2 and gets 54 by 24.
    if (boxWidth <= 0 || boxHeight <= 0) {
        boxWidth = std::max(1, blockWidth + 2 * margin);
        boxHeight = std::max(1, blockHeight + 2 * margin);
    }
    // Tested on the final size, given or fitted, before any plane is allocated.
    if (boxWidth > maxTextSide || boxHeight > maxTextSide) {
        host::log(host::LogPriority::Warn, "engine", "TextRenderer: box of %d by %d refused", boxWidth, boxHeight);
        return nullptr;
    }

    int top = margin;
    // A block taller than its box starts above it: 120 in a box of 100 gives -10, and drawLine
    // drops the pixels that fall outside.
    if (font.vertAlignment == TextVAlignment::Center)
        top = (boxHeight - blockHeight) / 2;
    else if (font.vertAlignment == TextVAlignment::Bottom)
        top = boxHeight - blockHeight - margin;

    Plane fill(boxWidth, boxHeight);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int x = margin;
        if (font.alignment == TextHAlignment::Center)
            x = (boxWidth - widths[i]) / 2;
        else if (font.alignment == TextHAlignment::Right)
            x = boxWidth - widths[i] - margin;
        drawLine(face, lines[i], x, top + static_cast<int>(i) * lineHeight + ascender, fill);
    }

    bool stroked = font.strokeEnabled && font.strokeSize > 0;
    Plane outline = stroked ? dilate(fill, font.strokeSize) : Plane(0, 0);
    // With a stroke, the shadow is cast by the widened shape rather than by the bare glyphs.
    const Plane& silhouette = stroked ? outline : fill;
    bool shadowed = font.shadowEnabled && font.shadowOpacity > 0;
    int shadowX = static_cast<int>(std::lround(font.shadowOffset.width));
    // The offset is in the engine's coordinates: positive height is upwards.
    int shadowY = -static_cast<int>(std::lround(font.shadowOffset.height));
    float shadowAlpha = std::clamp(font.shadowOpacity, 0.0f, 1.0f);

    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(boxWidth) * boxHeight * 4);
    for (int y = 0; y < boxHeight; ++y)
        for (int x = 0; x < boxWidth; ++x) {
            // Layers go from back to front: shadow, stroke, fill. Looking up the silhouette at x -
            // shadowX moves the shadow by +shadowX: with an offset of (2, -3), pixel (12, 13)
            // takes the coverage at (10, 10), so the shadow falls to the right and below.
            float pixel[4] = {0, 0, 0, 0};
            if (shadowed)
                over(pixel, Color3B{0, 0, 0}, silhouette.at(x - shadowX, y - shadowY) * shadowAlpha);
            if (stroked)
                over(pixel, font.strokeColor, outline.at(x, y));
            over(pixel, font.fillColor, fill.at(x, y));
            std::uint8_t* out = &pixels[(static_cast<std::size_t>(y) * boxWidth + x) * 4];
            for (int k = 0; k < 4; ++k)
                out[k] = static_cast<std::uint8_t>(std::lround(std::clamp(pixel[k], 0.0f, 1.0f) * 255));
        }

    Image* image = Image::create();
    image->initWithRawData(std::move(pixels), boxWidth, boxHeight, true);
    return image;
}

} // namespace engine
