#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"

// An image whose pixels the host draws (see NativeBitmapReceiver). Each
// init operation asks the host for one shape and answers true when pixels
// arrived; the image then holds them as premultiplied RGBA rows, exactly the
// bytes the host delivered. On false the image stays empty.
class QVGenGuiImage : public engine::Image {
public:
    // Autoreleased, empty.
    static QVGenGuiImage* create();

    bool initWithRoundedRect(float radiusX, float radiusY, int width, int height, engine::Color4F fill,
                             engine::Color4F stroke, float strokeWidth);
    bool initWithCircle(float radius, int width, int height, engine::Color4F fill, engine::Color4F stroke,
                        float strokeWidth);
    bool initWithCircleGradient(float radius, int width, int height, engine::Color4F first, engine::Color4F second,
                                float last);
    bool initWithX(float first, int width, int height, engine::Color4F color, float strokeWidth);
    bool initWithStar(int width, int height, engine::Color4F color);
    bool initWithLine(engine::Size bitmapSize, engine::Point start, engine::Point end, float lineWidth,
                      engine::Color4F color);

protected:
    QVGenGuiImage() = default;
    ~QVGenGuiImage() override = default;

private:
    // Takes the receiver's pixels after a request that was sent.
    bool takeFromReceiver(bool requestSent);
};
