#pragma once

#include "engine/scene/BlendFactors.h"

namespace engine {

// Blend factors with the values of the GL constants, so that code written
// against GL-style numbers (0x0307 and 0, say) reads the same here.
namespace blend {
constexpr unsigned ZERO = 0;
constexpr unsigned ONE = 1;
constexpr unsigned SRC_COLOR = 0x0300;
constexpr unsigned ONE_MINUS_SRC_COLOR = 0x0301;
constexpr unsigned SRC_ALPHA = 0x0302;
constexpr unsigned ONE_MINUS_SRC_ALPHA = 0x0303;
constexpr unsigned DST_ALPHA = 0x0304;
constexpr unsigned ONE_MINUS_DST_ALPHA = 0x0305;
constexpr unsigned DST_COLOR = 0x0306;
constexpr unsigned ONE_MINUS_DST_COLOR = 0x0307;
} // namespace blend

// result = source × src + destination × dst, per channel, alpha included.
// The scene graph's blend factors are the canvas's: one type for both.
using BlendFunc = BlendFactors;

// For colours and textures whose colour is premultiplied by alpha.
constexpr BlendFunc blendAlphaPremultiplied{blend::ONE, blend::ONE_MINUS_SRC_ALPHA};
// For straight (not premultiplied) colours.
constexpr BlendFunc blendAlphaNonPremultiplied{blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA};
// Replaces the destination.
constexpr BlendFunc blendDisable{blend::ONE, blend::ZERO};

} // namespace engine
