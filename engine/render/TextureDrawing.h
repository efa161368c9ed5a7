#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class DrawTarget;
class Texture2D;

// Draws the texels `source` (in texels, origin at the texture's top-left) of
// `texture` into `destination` (in the target's current space), multiplied
// by `color`; with the flips the picture is mirrored inside the destination.
// This is what a sprite's draw comes down to.
void drawTextureRect(DrawTarget& target, const Texture2D& texture, Rect source, Rect destination, bool flipX,
                     bool flipY, Color4F color);

} // namespace engine
