// Points, rectangles and colours.

#include "generic/view/QVGenGuiUtils.h"

#include <algorithm>
#include <cmath>

using engine::Point;
using engine::Rect;

// The lower edge is applied first and the upper edge last: in a rectangle spanning 0..10, x = 15
// becomes 10 and x = -3 becomes 0.
Point QVGenGuiUtils::boundPoint(Point point, Rect rect)
{
    return Point(std::min(std::max(point.x, rect.getMinX()), rect.getMaxX()),
                 std::min(std::max(point.y, rect.getMinY()), rect.getMaxY()));
}

// A point is inside exactly when clamping leaves it equal to itself, which is why the edges count.
bool QVGenGuiUtils::isPointInRect(Point point, Rect rect)
{
    return boundPoint(point, rect) == point;
}

Point QVGenGuiUtils::outBoundPoint(Point point, Rect rect)
{
    if (!isPointInRect(point, rect))
        return point;
    // The two axes are decided separately. In a square from 0 to 10, (3, 5) goes to (0, 10): 3 is
    // below the middle, while 5 lies on it and takes the maximum.
    return Point(point.x < rect.getMidX() ? rect.getMinX() : rect.getMaxX(),
                 point.y < rect.getMidY() ? rect.getMinY() : rect.getMaxY());
}

namespace {

struct Channels {
    std::uint32_t r, g, b;
};

// Bits above the lowest 24 are ignored, so an alpha byte there has no influence.
Channels channelsOf(std::uint32_t color)
{
    return {(color >> 16) & 0xff, (color >> 8) & 0xff, color & 0xff};
}

// The weights add up to 1000, which keeps the result in 0..255. Pure red gives 299 * 255 / 1000 =
// 76, with the fraction dropped.
std::uint32_t brightness(Channels c)
{
    return (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
}

// The larger value comes first because an unsigned subtraction below zero would wrap around.
std::uint32_t difference(std::uint32_t a, std::uint32_t b)
{
    return a > b ? a - b : b - a;
}

} // namespace

int QVGenGuiUtils::getContrastMatchForColor(std::uint32_t color, std::uint32_t other, std::uint32_t brightnessThreshold,
                                            std::uint32_t differenceThreshold)
{
    Channels a = channelsOf(color), b = channelsOf(other);
    std::uint32_t brightnessDifference = difference(brightness(a), brightness(b));
    // Ranges from 0 to 765, three channels of up to 255 each, while the brightness difference ends
    // at 255; thresholds must be chosen on these scales.
    std::uint32_t colorDifference = difference(a.r, b.r) + difference(a.g, b.g) + difference(a.b, b.b);
    bool brightEnough = brightnessDifference >= brightnessThreshold;
    bool differentEnough = colorDifference >= differenceThreshold;
    if (brightEnough && differentEnough)
        return 1;
    if (!brightEnough && !differentEnough)
        return -1;
    return 0;
}

std::uint32_t QVGenGuiUtils::getBetterContrastForColor(std::uint32_t base, std::uint32_t first, std::uint32_t second)
{
    // Against white, 0x808080 differs by 127 in brightness but only 381 in colour and scores 0;
    // black differs by 255 and 765 and scores 1.
    constexpr std::uint32_t brightnessThreshold = 125, differenceThreshold = 500;
    int firstMatch = getContrastMatchForColor(base, first, brightnessThreshold, differenceThreshold);
    if (firstMatch == 1)
        return first;
    int secondMatch = getContrastMatchForColor(base, second, brightnessThreshold, differenceThreshold);
    // Only the scores are compared, not the distances behind them, so a tie keeps the first
    // candidate even if the second lies further from the base.
    if (secondMatch == 1 || firstMatch < secondMatch)
        return second;
    return first;
}

engine::Color4F QVGenGuiUtils::getColorWithOpacity(engine::Color4F color, float opacity)
{
    float o = std::clamp(opacity, 0.0f, 1.0f);
    if (std::isnan(opacity))
        o = 1; // an undefined opacity leaves the colour as it is
    // A channel of 0.2 at opacity 0.5 becomes 0.1 + 0.5 = 0.6. The alpha passed in is not used.
    return {color.r * o + (1 - o), color.g * o + (1 - o), color.b * o + (1 - o), 1};
}

std::uint32_t QVGenGuiUtils::getGradientForColor(std::uint32_t color, float factor, bool darker)
{
    auto shade = [factor, darker](std::uint32_t channel) -> std::uint32_t {
        float v = static_cast<float>(channel);
        // With factor 0.25 a channel of 100 becomes 75 when darker and 138.75, cut to 138, when
        // lighter. The negated test that follows also sends NaN to 0.
        float result = darker ? v - v * factor : v + (255 - v) * factor;
        // A factor outside 0..1 would push the channel past its byte (and a
        // negative float into an unsigned is undefined): keep it in range.
        if (!(result > 0))
            return 0;
        if (result > 255)
            return 255;
        return static_cast<std::uint32_t>(result);
    };
    Channels c = channelsOf(color);
    // No shade exceeds 255, so the shifted channels cannot overlap and the top byte stays 0.
    return (shade(c.r) << 16) | (shade(c.g) << 8) | shade(c.b);
}
