#pragma once

namespace engine {

// Source and destination blend factors of a node's drawing, as GL enum
// values (1 one, 0 zero, 0x0302 source alpha, 0x0303 one minus source
// alpha, 0x0307 one minus destination colour...), so that `{0x0307, 0}`
// reads as it would against GL. The renderer's own blend type has the same
// two fields in the same order.
struct BlendFactors {
    unsigned src = 1;
    unsigned dst = 0x0303;
    constexpr bool operator==(const BlendFactors&) const = default;
};

// For premultiplied colours and textures.
constexpr BlendFactors blendFactorsPremultiplied{1, 0x0303};
// For straight colours.
constexpr BlendFactors blendFactorsStraightAlpha{0x0302, 0x0303};

} // namespace engine
