#pragma once

#include "engine/base/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Where the host's bitmap pixels arrive. The host class GenNativeBitmap
// draws a shape when asked (the request operations) and, before its method
// returns, hands the pixels back through nativeInitBitmapDC; the receiver
// holds them until a QVGenGuiImage takes them. One process-wide instance;
// one request at a time, all on the engine's thread.
class NativeBitmapReceiver {
public:
    static NativeBitmapReceiver& shared();

    // Each answers whether the host method was found and called. Colours go
    // to the host alpha first, then red, green, blue.
    bool getBitmapFromJavaRoundedRect(float radiusX, float radiusY, int width, int height, engine::Color4F fill,
                                      engine::Color4F stroke, float strokeWidth);
    bool getBitmapFromJavaCircle(float radius, int width, int height, engine::Color4F fill, engine::Color4F stroke,
                                 float strokeWidth);
    bool getBitmapFromJavaCircleGradient(float radius, int width, int height, engine::Color4F first,
                                         engine::Color4F second, float last);
    bool getBitmapFromJavaX(float first, int width, int height, engine::Color4F color, float strokeWidth);
    bool getBitmapFromJavaStar(int width, int height, engine::Color4F color);
    bool getBitmapFromJavaLine(engine::Size bitmapSize, engine::Point start, engine::Point end, float lineWidth,
                               engine::Color4F color);

    // The host's callback: keeps width and height and a copy of the bytes,
    // each 32-bit little-endian word rotated left by 8 bits. Bytes that do not
    // make exactly width × height pixels (or sizes out of range) leave the
    // receiver without pixels.
    void receive(int width, int height, const std::uint8_t* bytes, std::size_t byteCount);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool hasPixels() const { return !pixels_.empty(); }
    const std::vector<std::uint8_t>& getPixels() const { return pixels_; }
    // Hands the buffer over; the receiver holds none afterwards.
    std::vector<std::uint8_t> takePixels();
    void clearPixels();

private:
    NativeBitmapReceiver() = default;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

// The native callback of com/quorvelpuzzles/generic/GenNativeBitmap, as a
// plain function (the JNI export converts the byte array and calls this).
void nativeInitBitmapDC(int width, int height, const std::uint8_t* pixels, std::size_t byteCount);
