/*
 * Asks the host side for one drawn shape and turns the bytes it sends back into the contents of an
 * engine image. The init methods share one path: they clear the shared NativeBitmapReceiver, send
 * their own request through it, and hand the request's result to takeFromReceiver, which checks
 * for pixels, reorders them and loads them. Because the receiver is one shared object, clear,
 * request and take must follow each other with no other request in between.
 */
#include "generic/view/QVGenGuiImage.h"

#include "generic/view/NativeBitmapReceiver.h"

QVGenGuiImage* QVGenGuiImage::create()
{
    return engine::autoreleased(new QVGenGuiImage());
}

// Returns true only when the request was sent, pixels are present and the image accepts them. On
// the early exit the receiver is cleared, so leftovers cannot pass for the answer to a later
// request.
bool QVGenGuiImage::takeFromReceiver(bool requestSent)
{
    NativeBitmapReceiver& receiver = NativeBitmapReceiver::shared();
    if (!requestSent || !receiver.hasPixels()) {
        receiver.clearPixels();
        return false;
    }
    int width = receiver.getWidth(), height = receiver.getHeight();
    std::vector<std::uint8_t> pixels = receiver.takePixels();
    // Undo the callback's rotation: b0 b1 b2 b3 -> b1 b2 b3 b0.
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        // The bytes 255, 10, 20, 30 become 10, 20, 30, 255. The loop bound skips an empty buffer
        // and an incomplete last group.
        std::uint8_t b0 = pixels[i];
        pixels[i] = pixels[i + 1];
        pixels[i + 1] = pixels[i + 2];
        pixels[i + 2] = pixels[i + 3];
        pixels[i + 3] = b0;
    }
    return initWithRawData(std::move(pixels), width, height, true);
}

bool QVGenGuiImage::initWithRoundedRect(float radiusX, float radiusY, int width, int height, engine::Color4F fill,
                                        engine::Color4F stroke, float strokeWidth)
{
    // Cleared first, so that pixels found afterwards can only come from this request.
    NativeBitmapReceiver::shared().clearPixels();
    return takeFromReceiver(NativeBitmapReceiver::shared().getBitmapFromJavaRoundedRect(radiusX, radiusY, width,
                                                                                       height, fill, stroke,
                                                                                       strokeWidth));
}

bool QVGenGuiImage::initWithCircle(float radius, int width, int height, engine::Color4F fill, engine::Color4F stroke,
                                   float strokeWidth)
{
    NativeBitmapReceiver::shared().clearPixels();
    return takeFromReceiver(
        NativeBitmapReceiver::shared().getBitmapFromJavaCircle(radius, width, height, fill, stroke, strokeWidth));
}

bool QVGenGuiImage::initWithCircleGradient(float radius, int width, int height, engine::Color4F first,
                                           engine::Color4F second, float last)
{
    NativeBitmapReceiver::shared().clearPixels();
    return takeFromReceiver(
        NativeBitmapReceiver::shared().getBitmapFromJavaCircleGradient(radius, width, height, first, second, last));
}

bool QVGenGuiImage::initWithX(float first, int width, int height, engine::Color4F color, float strokeWidth)
{
    NativeBitmapReceiver::shared().clearPixels();
    return takeFromReceiver(NativeBitmapReceiver::shared().getBitmapFromJavaX(first, width, height, color, strokeWidth));
}

bool QVGenGuiImage::initWithStar(int width, int height, engine::Color4F color)
{
    NativeBitmapReceiver::shared().clearPixels();
    return takeFromReceiver(NativeBitmapReceiver::shared().getBitmapFromJavaStar(width, height, color));
}

bool QVGenGuiImage::initWithLine(engine::Size bitmapSize, engine::Point start, engine::Point end, float lineWidth,
                                 engine::Color4F color)
{
    // The request is an argument, so it runs before takeFromReceiver looks for pixels; they must
    // have arrived by the time it returns.
    NativeBitmapReceiver::shared().clearPixels();
    return takeFromReceiver(
        NativeBitmapReceiver::shared().getBitmapFromJavaLine(bitmapSize, start, end, lineWidth, color));
}
