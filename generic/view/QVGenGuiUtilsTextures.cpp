// Strips of rendered numbers, from which the board cuts its clue digits.

#include "generic/view/QVGenGuiUtils.h"

#include "generic/utils/QVAppUtils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureDrawing.h"
#include "host/Log.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

// The text of each cell; nullopt leaves the cell empty.
using CellTexts = std::vector<std::optional<std::string>>;

// Draws the texts side by side, one cell per entry, and returns the result as a texture registered
// for rebuilding. An empty list takes the warning path and gives null, which both public functions
// use to reject their input.
engine::Texture2D* renderStrip(const CellTexts& texts, engine::Size cellSize, const engine::String* fontName,
                               float fontSize, const engine::FontDefinition* style)
{
    const char* tag = QVAppUtils::getLogTag();
    int count = static_cast<int>(texts.size());
    // Cells are rounded up to whole pixels: ten cells 30.2 wide make a strip of 310. Doubles keep
    // the width product from overflowing an int, and the negated comparisons below also reject
    // NaN.
    double cellWidth = std::ceil(static_cast<double>(cellSize.width));
    double cellHeight = std::ceil(static_cast<double>(cellSize.height));
    if (count < 1 || !(cellWidth >= 1) || !(cellHeight >= 1) || cellWidth * count > engine::Canvas::maxSide ||
        cellHeight > engine::Canvas::maxSide) {
        host::log(host::LogPriority::Warn, tag, "QVGenGuiUtils: no strip of %d cells of %g by %g", count,
                  static_cast<double>(cellSize.width), static_cast<double>(cellSize.height));
        return nullptr;
    }

    engine::FontDefinition font;
    if (style)
        font = *style;
    // Name, size and dimensions are set after the style is copied, so the arguments override
    // whatever the style holds for them.
    font.fontName = fontName ? fontName->str() : std::string("Helvetica");
    // Checked and clamped before the cast, since NaN or a huge value has no defined int
    // conversion. Fractions are dropped, so 12.8 gives 12.
    font.fontSize = std::isfinite(fontSize) ? static_cast<int>(std::clamp(fontSize, 0.0f, 1024.0f)) : 0;
    font.dimensions = cellSize;

    engine::RenderTexture* target =
        engine::RenderTexture::create(static_cast<int>(cellWidth * count), static_cast<int>(cellHeight));
    if (!target)
        return nullptr;
    // The labels must be drawn between begin() and end(), and the image is read back only after
    // end().
    target->begin();
    float x = 0;
    for (const auto& text : texts) {
        if (text) {
            // Each label lives only as long as it takes to draw it.
            engine::AutoreleasePool pool;
            engine::Texture2D* label = engine::Texture2D::createWithString(*text, font);
            if (label) {
                // Source and destination share this size, so the label is drawn unscaled from the
                // cell's left edge.
                engine::Size size = label->getContentSize();
                // Flipped: the render target's rows run the other way, so the
                // finished strip shows the numbers upright.
                engine::drawTextureRect(target->getTarget(), *label, engine::Rect(0, 0, size.width, size.height),
                                        engine::Rect(x, 0, size.width, size.height), false, true, {1, 1, 1, 1});
            }
        }
        // Advances for empty cells too, so entry i starts at i times the rounded-up width. With a
        // width of 30.2 the third cell starts at 62, not at 60.4, and code cutting the strip must
        // use the same step.
        x = static_cast<float>(static_cast<int>(x + static_cast<float>(cellWidth)));
    }
    target->end();

    // A texture of its own, not the target's: the target goes with this
    // frame, the strip lives as long as the board keeps it.
    engine::Image* image = target->newImage();
    // The same image serves twice: it fills the texture now and is registered below as the source
    // for rebuilding it.
    engine::Texture2D* strip = engine::Texture2D::createWithImage(image);
    if (!strip)
        return nullptr;
    strip->setPremultipliedAlpha(true);
    strip->setAntiAliasTexParameters();
    engine::TextureCache::shared().registerImage(strip, image);
    return strip;
}

} // namespace

engine::Texture2D* QVGenGuiUtils::textureForValuesRange(int first, int count, engine::Size cellSize,
                                                        const engine::String* fontName, float fontSize, bool flag,
                                                        const engine::FontDefinition* style)
{
    // A count out of range is refused before any text is built; the empty list makes renderStrip
    // log the warning, with 0 as its cell count, and return null.
    if (count < 1 || count > engine::Canvas::maxSide)
        return renderStrip({}, cellSize, fontName, fontSize, style);
    CellTexts texts;
    texts.reserve(static_cast<std::size_t>(count));
    // The sum is made in long long, so a range starting at 2147483647 continues with 2147483648
    // instead of overflowing an int.
    for (int i = 0; i < count; ++i)
        texts.emplace_back(std::to_string(static_cast<long long>(first) + i));
    return renderStrip(texts, cellSize, fontName, fontSize, style);
}

engine::Texture2D* QVGenGuiUtils::textureForValues(const engine::Array* values, engine::Size cellSize,
                                                   const engine::String* fontName, float fontSize, bool flag,
                                                   const engine::FontDefinition* style)
{
    CellTexts texts;
    // A null or overlong array leaves the list empty, which ends in the same warning and null.
    if (values && values->count() <= engine::Canvas::maxSide) {
        // Each element adds exactly one entry, even one of an unsupported type, so positions in
        // the strip match positions in the array: the string "7", some other object and the
        // integer 12 give "7", an empty cell and "12".
        for (engine::Ref* value : *values) {
            if (auto* text = dynamic_cast<engine::String*>(value))
                texts.emplace_back(text->str());
            else if (auto* number = dynamic_cast<engine::Integer*>(value))
                texts.emplace_back(std::to_string(number->getValue()));
            else
                texts.emplace_back(std::nullopt);
        }
    }
    return renderStrip(texts, cellSize, fontName, fontSize, style);
}
