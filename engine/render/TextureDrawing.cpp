/*
 * Turns a texel rectangle and a destination rectangle into a single four-corner quad and hands it
 * to the draw target.
 */
#include "engine/render/TextureDrawing.h"

#include "engine/render/DrawTarget.h"
#include "engine/render/Texture2D.h"

namespace engine {

void drawTextureRect(DrawTarget& target, const Texture2D& texture, Rect source, Rect destination, bool flipX,
                     bool flipY, Color4F color)
{
    if (texture.getPixelsWide() <= 0 || texture.getPixelsHigh() <= 0)
        return;
    auto [left, right, top, bottom] = texture.coordinatesOf(source, flipX, flipY);
    float x0 = destination.getMinX(), x1 = destination.getMaxX();
    float y0 = destination.getMinY(), y1 = destination.getMaxY();
    // Texture rows count from the top, so the corners at the lower edge y0 take `bottom` and those
    // at y1 take `top`.
    DrawTarget::TexturedVertex corners[4] = {
        {{x0, y0}, left, bottom}, {{x1, y0}, right, bottom}, {{x0, y1}, left, top}, {{x1, y1}, right, top}};
    target.drawTexturedQuad(texture, corners, color);
}

} // namespace engine
