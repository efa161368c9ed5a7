#include "engine/render/TextureDrawing.h"

#include "engine/render/Canvas.h"
#include "engine/render/Texture2D.h"

#include <utility>

namespace engine {

void drawTextureRect(Canvas& canvas, const Texture2D& texture, Rect source, Rect destination, bool flipX,
                     bool flipY, Color4F color)
{
    if (texture.getPixelsWide() <= 0 || texture.getPixelsHigh() <= 0)
        return;
    float w = static_cast<float>(texture.getPixelsWide()), h = static_cast<float>(texture.getPixelsHigh());
    float left = source.getMinX() / w, right = source.getMaxX() / w;
    float top = source.getMinY() / h, bottom = source.getMaxY() / h;
    if (flipX)
        std::swap(left, right);
    if (flipY)
        std::swap(top, bottom);
    float x0 = destination.getMinX(), x1 = destination.getMaxX();
    float y0 = destination.getMinY(), y1 = destination.getMaxY();
    Canvas::TexturedVertex corners[4] = {
        {{x0, y0}, left, bottom}, {{x1, y0}, right, bottom}, {{x0, y1}, left, top}, {{x1, y1}, right, top}};
    canvas.drawTexturedQuad(texture, corners, color);
}

} // namespace engine
