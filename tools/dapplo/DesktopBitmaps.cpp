/*
 * Draws simple shapes for the host's bitmap methods and hands the pixels back through a native
 * callback. Each method reads its arguments in signature order, checks the size, draws on a canvas
 * of its own and delivers the result before it returns. Filled shapes are triangle fans: a centre
 * point followed by a rim that ends where it began. The canvas has y upwards, and the rows are
 * turned to top-down order only when the pixels are copied out. Colours arrive with straight alpha
 * and are premultiplied just before drawing.
 */
#include "tools/dapplo/DesktopBitmaps.h"

#include "generic/utils/QVAppUtils.h"
#include "engine/render/Canvas.h"
#include "generic/view/NativeBitmapReceiver.h"

#include <algorithm>
#include <cmath>
#include <vector>

using engine::Canvas;
using engine::Color4F;
using engine::Point;

namespace {

constexpr float pi = 3.14159265f;

// Reads the arguments in order, as the JNI signature lists them.
class Arguments {
public:
    // Keeps a reference, so the host's argument list must outlive this reader.
    explicit Arguments(const host::HostArguments& arguments) : arguments_(arguments) {}
    float nextFloat() { return host::asFloat(next()); }
    int nextInt() { return host::asInt(next()); }
    // Alpha first, then red, green, blue; kept straight here.
    Color4F nextColor()
    {
        // Separate declarators are evaluated from left to right; the same calls as function
        // arguments would have no fixed order and could mix up the channels.
        float a = nextFloat(), r = nextFloat(), g = nextFloat(), b = nextFloat();
        return {r, g, b, a};
    }

private:
    const host::HostValue& next()
    {
        // Reading past the end gives an empty value, not an out-of-range access. It is static
        // because next() returns a reference to it.
        static const host::HostValue none;
        return index_ < arguments_.size() ? arguments_[index_++] : none;
    }
    const host::HostArguments& arguments_;
    std::size_t index_ = 0;
};

// Half-transparent {1, 0.5, 0, 0.5} becomes {0.5, 0.25, 0, 0.5}. Alpha is clamped to 0..1 first;
// the colour channels are not.
Color4F premultiplied(Color4F c)
{
    float a = std::clamp(c.a, 0.0f, 1.0f);
    return {c.r * a, c.g * a, c.b * a, a};
}

// Has to pass before a canvas is made, since width and height come from the caller.
bool validSize(int width, int height)
{
    return width >= 1 && height >= 1 && width <= Canvas::maxSide && height <= Canvas::maxSide;
}

// The pixels live in a local vector, so the receiver can use the pointer only during the call.
void deliver(const Canvas& canvas)
{
    std::vector<std::uint8_t> pixels = canvas.copyPixelsTopDown();
    nativeInitBitmapDC(canvas.getWidth(), canvas.getHeight(), pixels.data(), pixels.size());
}

// Sizes and radii come from the caller unchecked: NaN counts as 0 and
// anything beyond the largest canvas as that, so that no float turns into an
// out-of-range integer below.
float sane(float value)
{
    // The limit is twice the longest side in both directions. Positive infinity becomes that
    // limit, while NaN and negative infinity become 0, because neither is greater than 0.
    return std::isfinite(value) ? std::clamp(value, -2.0f * Canvas::maxSide, 2.0f * Canvas::maxSide)
                                : (value > 0 ? 2.0f * Canvas::maxSide : 0.0f);
}

// A rounded rectangle as a fan around its centre; nothing when it is empty.
std::vector<Point> roundedRect(float x0, float y0, float x1, float y1, float rx, float ry)
{
    // Written as a negated test so that NaN coordinates count as empty too.
    if (!(x1 > x0 && y1 > y0))
        return {};
    // At most half a side, so that opposite corners meet but never overlap. A negative radius, as
    // an inner shape gets when the stroke is wider than the corner, becomes 0 and gives a square
    // corner.
    rx = std::clamp(sane(rx), 0.0f, (x1 - x0) / 2);
    ry = std::clamp(sane(ry), 0.0f, (y1 - y0) / 2);
    std::vector<Point> points{{(x0 + x1) / 2, (y0 + y1) / 2}};
    // Counter-clockwise from the top right, to match the angles below: corner 0 sweeps 0 to 90
    // degrees, corner 1 goes on from 90 to 180, and so on.
    const Point centres[4] = {{x1 - rx, y1 - ry}, {x0 + rx, y1 - ry}, {x0 + rx, y0 + ry}, {x1 - rx, y0 + ry}};
    constexpr int steps = 12;
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= steps; ++i) {
            float a = (static_cast<float>(corner) + static_cast<float>(i) / steps) * pi / 2;
            points.emplace_back(centres[corner].x + rx * std::cos(a), centres[corner].y + ry * std::sin(a));
        }
    // Repeats the first rim point to close the fan: the centre, 4 times 13 arc points and this one
    // make 54.
    points.push_back(points[1]);
    return points;
}

std::vector<Point> circle(Point centre, float radius)
{
    radius = sane(radius);
    if (!(radius > 0))
        return {};
    std::vector<Point> points{centre};
    // About two segments for each unit of radius: 50 gives 100. The bounds keep tiny circles round
    // and large ones at 360 segments.
    int segments = std::clamp(static_cast<int>(radius * 2), 16, 360);
    // Runs up to and including `segments`, whose angle is a full turn, so the last point closes
    // the rim.
    for (int i = 0; i <= segments; ++i) {
        float a = static_cast<float>(i) * 2 * pi / static_cast<float>(segments);
        points.emplace_back(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
    }
    return points;
}

void fill(Canvas& canvas, const std::vector<Point>& fan, Color4F color, bool replace)
{
    // Replacing overwrites what lies below, so a translucent fill shows its own colour and not a
    // mix with the stroke drawn under it.
    canvas.setBlendFunc(replace ? engine::blendDisable : engine::blendAlphaPremultiplied);
    canvas.fillTriangleFan(fan.data(), static_cast<int>(fan.size()), premultiplied(color));
}

host::HostValue roundedRectFillStroke(const host::HostArguments& raw)
{
    Arguments in(raw);
    float rx = in.nextFloat(), ry = in.nextFloat();
    int width = in.nextInt(), height = in.nextInt();
    Color4F fillColor = in.nextColor(), strokeColor = in.nextColor();
    float stroke = std::max(0.0f, sane(in.nextFloat()));
    if (!validSize(width, height))
        return {};
    Canvas canvas(width, height);
    float w = static_cast<float>(width), h = static_cast<float>(height);
    // The stroke is not an outline: the whole shape is painted in its colour, and the fill then
    // replaces the inside.
    if (stroke > 0)
        fill(canvas, roundedRect(0, 0, w, h, rx, ry), strokeColor, false);
    // For 100 by 60 with stroke 4 and radius 10, the fill spans (4, 4) to (96, 56) with radius 6.
    // A stroke of half a side or more leaves no inner rectangle, so roundedRect returns no points.
    fill(canvas, roundedRect(stroke, stroke, w - stroke, h - stroke, rx - stroke, ry - stroke), fillColor, true);
    deliver(canvas);
    return {};
}

host::HostValue circleFillStroke(const host::HostArguments& raw)
{
    Arguments in(raw);
    float radius = in.nextFloat();
    int width = in.nextInt(), height = in.nextInt();
    Color4F fillColor = in.nextColor(), strokeColor = in.nextColor();
    float stroke = std::max(0.0f, sane(in.nextFloat()));
    if (!validSize(width, height))
        return {};
    Canvas canvas(width, height);
    Point centre(static_cast<float>(width) / 2, static_cast<float>(height) / 2);
    if (stroke > 0)
        fill(canvas, circle(centre, radius), strokeColor, false);
    // When the stroke is as wide as the radius or wider, the disc stays in the stroke colour
    // alone.
    if (radius > stroke)
        fill(canvas, circle(centre, radius - stroke), fillColor, true);
    deliver(canvas);
    return {};
}

// From the first colour in the middle to the second at the radius; the last
// float is how far out (0..1 of the radius) the first colour stays solid.
host::HostValue circleGradient(const host::HostArguments& raw)
{
    Arguments in(raw);
    float radius = sane(in.nextFloat());
    int width = in.nextInt(), height = in.nextInt();
    Color4F first = in.nextColor(), second = in.nextColor();
    float solid = std::clamp(in.nextFloat(), 0.0f, 1.0f);
    // Here a radius of 0 or less delivers no bitmap at all, whereas circleFillStroke still
    // delivers its canvas.
    if (!validSize(width, height) || !(radius > 0))
        return {};
    Canvas canvas(width, height);
    Point centre(static_cast<float>(width) / 2, static_cast<float>(height) / 2);
    // One ring for each whole unit of radius, at least 1 and at most 512, which bounds the work
    // for large circles.
    int rings = std::clamp(static_cast<int>(radius), 1, 512);
    // Rings from the outside in, each replacing the one below it.
    for (int i = rings; i >= 1; --i) {
        float r = radius * static_cast<float>(i) / static_cast<float>(rings);
        // With radius 100 and solid 0.5, the ring at 75 gets (0.75 - 0.5) / 0.5 = 0.5, and rings
        // up to 50 get 0, the first colour. The small minimum avoids dividing by zero when solid
        // is 1.
        float t = std::clamp((r / radius - solid) / std::max(1e-6f, 1 - solid), 0.0f, 1.0f);
        Color4F color{first.r + (second.r - first.r) * t, first.g + (second.g - first.g) * t,
                      first.b + (second.b - first.b) * t, first.a + (second.a - first.a) * t};
        // The mix is made with straight alpha and premultiplied in fill; replacing keeps
        // translucent rings from adding up towards the centre.
        fill(canvas, circle(centre, r), color, true);
    }
    deliver(canvas);
    return {};
}

// The first float is the distance of the strokes' ends from the corners.
host::HostValue xStroke(const host::HostArguments& raw)
{
    Arguments in(raw);
    float inset = in.nextFloat();
    int width = in.nextInt(), height = in.nextInt();
    Color4F color = in.nextColor();
    float stroke = in.nextFloat();
    if (!validSize(width, height))
        return {};
    Canvas canvas(width, height);
    float w = static_cast<float>(width), h = static_cast<float>(height);
    // Taken in pairs, one diagonal after the other. Both are symmetric about the middle, so y
    // needs no turning over here.
    Point lines[4] = {{inset, inset}, {w - inset, h - inset}, {inset, h - inset}, {w - inset, inset}};
    canvas.drawLines(lines, 4, stroke, premultiplied(color));
    deliver(canvas);
    return {};
}

host::HostValue starFill(const host::HostArguments& raw)
{
    Arguments in(raw);
    int width = in.nextInt(), height = in.nextInt();
    Color4F color = in.nextColor();
    if (!validSize(width, height))
        return {};
    Canvas canvas(width, height);
    Point centre(static_cast<float>(width) / 2, static_cast<float>(height) / 2);
    float outer = std::min(centre.x, centre.y), inner = outer * 0.382f;
    std::vector<Point> fan{centre};
    // Eleven rim points 36 degrees apart, starting straight up: even ones are the tips, odd ones
    // the notches between them, and the last repeats the first to close the star.
    for (int i = 0; i <= 10; ++i) {
        float a = pi / 2 + static_cast<float>(i) * pi / 5;
        float r = i % 2 == 0 ? outer : inner;
        fan.emplace_back(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
    }
    fill(canvas, fan, color, false);
    deliver(canvas);
    return {};
}

host::HostValue lineStroke(const host::HostArguments& raw)
{
    Arguments in(raw);
    int width = in.nextInt(), height = in.nextInt();
    float sx = in.nextFloat(), sy = in.nextFloat(), ex = in.nextFloat(), ey = in.nextFloat();
    float lineWidth = in.nextFloat();
    Color4F color = in.nextColor();
    if (!validSize(width, height))
        return {};
    Canvas canvas(width, height);
    float h = static_cast<float>(height);
    // Turns the caller's downward y into the canvas's upward one: in a bitmap 100 high, y 10
    // becomes 90.
    Point line[2] = {{sx, h - sy}, {ex, h - ey}};
    canvas.drawLines(line, 2, lineWidth, premultiplied(color));
    deliver(canvas);
    return {};
}

} // namespace

void registerDesktopBitmaps(host::InProcessBackend& backend)
{
    const std::string bitmapClass = HOST_CLASS_NATIVE_BITMAP;
    // The signature has to agree with the order in which the function reads: two radii, width and
    // height, then nine floats for two colours and the stroke.
    backend.registerMethod(bitmapClass, "createRoundedRectBitmapFillStroke", "(FFIIFFFFFFFFF)V", roundedRectFillStroke);
    backend.registerMethod(bitmapClass, "createCircleBitmapFillStroke", "(FIIFFFFFFFFF)V", circleFillStroke);
    backend.registerMethod(bitmapClass, "createCircleBitmapGradient", "(FIIFFFFFFFFF)V", circleGradient);
    backend.registerMethod(bitmapClass, "createXBitmapStroke", "(FIIFFFFF)V", xStroke);
    backend.registerMethod(bitmapClass, "createStarBitmapFillStroke", "(IIFFFF)V", starFill);
    backend.registerMethod(bitmapClass, "createLineBitmapStroke", "(IIFFFFFFFFF)V", lineStroke);
}
