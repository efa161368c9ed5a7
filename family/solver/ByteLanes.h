#pragma once

#include <cstdint>
#include <cstring>

// Sixteen signed bytes handled at once, in the vector types that GCC and
// Clang share: plain SIMD on every target they build for (a loop where there
// is none). Element-wise comparisons give -1 for true and 0 for false, so a
// comparison is also a mask. The assistant's sweeps over the whole board
// (one byte per cell) use them; their loops then have no branch per cell.
namespace byte_lanes {

using Bytes = std::int8_t __attribute__((vector_size(16)));
constexpr std::size_t kLanes = sizeof(Bytes);

inline Bytes load(const std::int8_t* from)
{
    Bytes v;
    std::memcpy(&v, from, sizeof v);
    return v;
}

inline void store(std::int8_t* to, Bytes v) { std::memcpy(to, &v, sizeof v); }

inline bool anySet(Bytes v)
{
    std::uint64_t halves[2];
    std::memcpy(halves, &v, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

} // namespace byte_lanes
