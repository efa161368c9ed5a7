#pragma once

#include <cmath>
#include <cstdint>

namespace engine::lanes {

// The four channels of a pixel in one SIMD register, with GCC's and Clang's
// vector types. Each lane does what the same scalar code does, the same
// IEEE operations in the same order (no fused multiply-add: the build does
// not contract), so the canvas draws the same bytes with them.
using Floats = float __attribute__((vector_size(16)));
using Ints = std::int32_t __attribute__((vector_size(16)));

inline Floats all(float value) { return Floats{value, value, value, value}; }

inline Floats ofBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    return Floats{float(r), float(g), float(b), float(a)};
}

// Each lane clamped to 0..1, NaN to 0 (as `!(value > 0) ? 0 : value < 1 ?
// value : 1`).
inline Floats clamp01(Floats value)
{
    const Ints positive = value > all(0);
    const Floats low = (Floats)((Ints)value & positive);
    const Ints below = low < all(1);
    return (Floats)(((Ints)low & below) | ((Ints)all(1) & ~below));
}

// Each lane, clamped to 0..1, as the nearest byte, halves rounded up: the
// whole part of value × 255, plus one where what is left is a half or more.
inline void storeBytes(std::uint8_t* p, Floats value)
{
    const Floats scaled = clamp01(value) * all(255);
    const Ints whole = __builtin_convertvector(scaled, Ints);
    const Ints up = (scaled - __builtin_convertvector(whole, Floats)) >= all(0.5f);
    const Ints bytes = whole - up; // a true comparison is -1
    for (int k = 0; k < 4; ++k)
        p[k] = static_cast<std::uint8_t>(bytes[k]);
}

// static_cast<int>(std::floor(value)), without the library's rounding for
// values well inside the range of int: their whole part, one less for a
// negative value with a fraction.
inline int floorToInt(float value)
{
    if (!(value > -2147483648.0f && value < 2147483648.0f))
        return static_cast<int>(std::floor(value));
    const int whole = static_cast<int>(value);
    return whole - (static_cast<float>(whole) > value ? 1 : 0);
}

} // namespace engine::lanes
