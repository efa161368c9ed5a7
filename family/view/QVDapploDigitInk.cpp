#include "family/view/QVDapploDigitInk.h"

#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace {

// Half covered: where the eye puts the edge of an anti-aliased stroke.
constexpr int inkAlpha = 128;

std::optional<engine::Point> inkCentreOfBox(const engine::Texture2D& strip, int left, int width, int height)
{
    int minX = width, minY = height, maxX = -1, maxY = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (strip.texelAt(left + x, y).a >= inkAlpha) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0)
        return std::nullopt;
    // The rectangle runs from the first texel's near edge to the last one's
    // far edge.
    return engine::Point(static_cast<float>(minX + maxX + 1) / 2, static_cast<float>(minY + maxY + 1) / 2);
}

} // namespace

std::vector<std::optional<engine::Point>> digitInkCentres(const engine::Texture2D& strip, int count, float stride,
                                                          engine::Size box)
{
    std::vector<std::optional<engine::Point>> centres(static_cast<std::size_t>(std::max(count, 0)));
    if (!strip.hasTexels() || !(stride > 0))
        return centres;
    // Only whole texels of the strip are looked at (texelAt would repeat the
    // edge texels for any outside it).
    int width = std::min(static_cast<int>(box.width), strip.getPixelsWide());
    int height = std::min(static_cast<int>(box.height), strip.getPixelsHigh());
    for (int i = 0; i < count; ++i) {
        int left = static_cast<int>(std::lround(stride * static_cast<float>(i)));
        int inside = std::min(width, strip.getPixelsWide() - left);
        if (inside > 0 && height > 0)
            centres[static_cast<std::size_t>(i)] = inkCentreOfBox(strip, left, inside, height);
    }
    return centres;
}
