/*
 * Asks the host to draw shapes and keeps the pixels it sends back. Each request packs its numbers
 * into an argument list and calls one static host method by name and signature. The host answers
 * through nativeInitBitmapDC, which hands the bytes to the shared receiver, where they are
 * checked, copied and reordered. There is a single buffer, so the pixels of one request must be
 * taken before the next delivery replaces them.
 */
#include "generic/view/NativeBitmapReceiver.h"

#include "generic/utils/QVAppUtils.h"
#include "host/HostBridge.h"
#include "host/Log.h"

#include <algorithm>
#include <cmath>

namespace {

// Sides above this do not fit the image's 16-bit fields.
constexpr int maxBitmapSide = 65535;
// And more pixels than this are not a shape anyone draws for a board.
constexpr std::size_t maxBitmapPixels = 16u << 20;

void addColor(host::HostArguments& arguments, engine::Color4F color)
{
    arguments.insert(arguments.end(), {color.a, color.r, color.g, color.b});
}

// True means only that the host was called, since receive may still have refused the bitmap;
// hasPixels tells whether pixels are held. On false nothing was delivered, and the buffer is as it
// was before.
bool request(const char* name, const char* signature, const host::HostArguments& arguments)
{
    host::HostMethod method = host::findStaticMethod(HOST_CLASS_NATIVE_BITMAP, name, signature);
    if (!method)
        return false; // a host without the shape: no bitmap, and nothing to log
    method.call(arguments);
    return true;
}

} // namespace

NativeBitmapReceiver& NativeBitmapReceiver::shared()
{
    // Allocated once and not deleted, so the receiver stays usable during static destruction.
    static NativeBitmapReceiver* instance = new NativeBitmapReceiver();
    return *instance;
}

bool NativeBitmapReceiver::getBitmapFromJavaRoundedRect(float radiusX, float radiusY, int width, int height,
                                                        engine::Color4F fill, engine::Color4F stroke, float strokeWidth)
{
    // Order and type of the arguments must follow the signature letter by letter: two floats, two
    // integers, eight colour floats and the stroke width make its thirteen letters.
    host::HostArguments arguments{radiusX, radiusY, width, height};
    addColor(arguments, fill);
    addColor(arguments, stroke);
    arguments.emplace_back(strokeWidth);
    return request("createRoundedRectBitmapFillStroke", "(FFIIFFFFFFFFF)V", arguments);
}

bool NativeBitmapReceiver::getBitmapFromJavaCircle(float radius, int width, int height, engine::Color4F fill,
                                                   engine::Color4F stroke, float strokeWidth)
{
    host::HostArguments arguments{radius, width, height};
    addColor(arguments, fill);
    addColor(arguments, stroke);
    arguments.emplace_back(strokeWidth);
    return request("createCircleBitmapFillStroke", "(FIIFFFFFFFFF)V", arguments);
}

bool NativeBitmapReceiver::getBitmapFromJavaCircleGradient(float radius, int width, int height, engine::Color4F first,
                                                           engine::Color4F second, float last)
{
    host::HostArguments arguments{radius, width, height};
    addColor(arguments, first);
    addColor(arguments, second);
    arguments.emplace_back(last);
    return request("createCircleBitmapGradient", "(FIIFFFFFFFFF)V", arguments);
}

bool NativeBitmapReceiver::getBitmapFromJavaX(float first, int width, int height, engine::Color4F color,
                                              float strokeWidth)
{
    host::HostArguments arguments{first, width, height};
    addColor(arguments, color);
    arguments.emplace_back(strokeWidth);
    return request("createXBitmapStroke", "(FIIFFFFF)V", arguments);
}

bool NativeBitmapReceiver::getBitmapFromJavaStar(int width, int height, engine::Color4F color)
{
    host::HostArguments arguments{width, height};
    addColor(arguments, color);
    return request("createStarBitmapFillStroke", "(IIFFFF)V", arguments);
}

bool NativeBitmapReceiver::getBitmapFromJavaLine(engine::Size bitmapSize, engine::Point start, engine::Point end,
                                                 float lineWidth, engine::Color4F color)
{
    // Converting a float outside the range of int is undefined, as is converting NaN. Infinities
    // and NaN become 0, other values are clamped to a range that int can hold, and 12.9 becomes
    // 12.
    auto truncated = [](float value) {
        return std::isfinite(value) ? static_cast<int>(std::clamp(value, -2e9f, 2e9f)) : 0;
    };
    host::HostArguments arguments{truncated(bitmapSize.width), truncated(bitmapSize.height), start.x, start.y, end.x,
                                  end.y, lineWidth};
    addColor(arguments, color);
    return request("createLineBitmapStroke", "(IIFFFFFFFFF)V", arguments);
}

void NativeBitmapReceiver::receive(int width, int height, const std::uint8_t* bytes, std::size_t byteCount)
{
    // The size is recorded even for a bitmap refused below, so getWidth and getHeight alone do not
    // prove that there are pixels. Clearing before the checks keeps an earlier shape from passing
    // for this one.
    width_ = width;
    height_ = height;
    pixels_.clear();
    // The side checks come before the product, which is formed in std::size_t because 65535 ×
    // 65535 overflows int. A bitmap of 4096 by 4096 is exactly at the pixel limit and passes;
    // 65535 by 257 fits both sides but has too many pixels.
    if (width <= 0 || height <= 0 || width > maxBitmapSide || height > maxBitmapSide ||
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > maxBitmapPixels || !bytes) {
        // An empty bitmap of 0 by 0 is dropped without a warning.
        if (width != 0 || height != 0)
            host::log(host::LogPriority::Warn, QVAppUtils::getLogTag(),
                      "nativeInitBitmapDC: bitmap of %d by %d refused", width, height);
        return;
    }
    std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (byteCount != expected) {
        // Copying width × height × 4 bytes out of a shorter array would read
        // past its end; a longer one means the host and we disagree.
        host::log(host::LogPriority::Warn, QVAppUtils::getLogTag(),
                  "nativeInitBitmapDC: %zu bytes for %d by %d pixels", byteCount, width, height);
        return;
    }
    pixels_.assign(bytes, bytes + expected);
    // Each little-endian word rotated left by 8 bits: b0 b1 b2 b3 -> b3 b0 b1 b2.
    for (std::size_t i = 0; i < expected; i += 4) {
        // The last byte is saved first because the shifts overwrite it, and they run from the top
        // down so that no byte is lost: 10 20 30 40 becomes 40 10 20 30.
        std::uint8_t b3 = pixels_[i + 3];
        pixels_[i + 3] = pixels_[i + 2];
        pixels_[i + 2] = pixels_[i + 1];
        pixels_[i + 1] = pixels_[i];
        pixels_[i] = b3;
    }
}

std::vector<std::uint8_t> NativeBitmapReceiver::takePixels()
{
    std::vector<std::uint8_t> pixels;
    // Swapping moves the buffer without copying it. Width and height stay, so the caller can still
    // read them afterwards.
    pixels.swap(pixels_);
    return pixels;
}

void NativeBitmapReceiver::clearPixels()
{
    pixels_.clear();
    // clear() alone keeps the capacity; this asks for the memory back as well.
    pixels_.shrink_to_fit();
}

void nativeInitBitmapDC(int width, int height, const std::uint8_t* pixels, std::size_t byteCount)
{
    // The bytes are copied before this returns, so the caller may release its array afterwards.
    NativeBitmapReceiver::shared().receive(width, height, pixels, byteCount);
}
