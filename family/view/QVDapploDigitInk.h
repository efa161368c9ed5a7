#pragma once

#include "engine/base/Geometry.h"

#include <optional>
#include <vector>

namespace engine {
class Texture2D;
} // namespace engine

// Where the ink of each number of a strip lies (a strip as
// QVGenGuiUtils::textureForValuesRange makes it: `count` boxes of `box`
// texels side by side, `stride` texels apart, from the strip's left edge).
//
// A font's line box puts room for descenders below the digits and room for
// accents above them, and how much of each depends on the font and on who
// drew the label; only the texels say where a digit really is. Each number
// gets the centre of the smallest rectangle holding every texel of its box
// that is at least half covered, in texels from the top-left corner of its
// box (x to the right, y downwards). A box without such a texel, a strip
// without texels (a lost graphics context) or a box outside the strip gets
// none.
std::vector<std::optional<engine::Point>> digitInkCentres(const engine::Texture2D& strip, int count, float stride,
                                                          engine::Size box);
