#pragma once

#include <algorithm>
#include <cstdint>

// The arithmetic of the split rule and of rule 3 on equation contents, shared
// by the search and by the proof that a search finds nothing: both must
// derive exactly the same things from the same contents.
namespace split_rules {

// Bounds of the painted cells two equations can share: `shared` common
// cells of E (count ce, value ve) and F (cf, vf).
struct Bounds {
    int lower;
    int upper;
};

inline Bounds sharedBounds(int shared, int ce, int ve, int cf, int vf)
{
    Bounds b{0, std::min({shared, ve, vf})};
    if (ce - shared < ve)
        b.lower = std::max(b.lower, ve + shared - ce);
    if (cf - shared < vf)
        b.lower = std::max(b.lower, vf + shared - cf);
    return b;
}

// Whether the split rule keeps the split of E (count ce, value ve) and F
// (cf, vf) whose `shared` common cells hold exactly `value` painted ones:
// when one of its three parts (the common cells, the rest of E, the rest of
// F) decides its cells. The same test as DapploEqSolver::filterReduction.
inline bool splitKeeps(int shared, int value, int ce, int ve, int cf, int vf)
{
    return value == 0 || value == shared || ve == value || ce - shared == ve - value || vf == value ||
           cf - shared == vf - value;
}

// The two forced cases of rule 3 for one part of an intersection: G has
// `hit` cells in the part (of `partCount`, holding minPart to maxPart painted
// cells) and `outside` cells elsewhere. Returns the value the outside cells
// must take (0 all unpainted, `outside` all painted), or -1.
inline __attribute__((always_inline)) int rule3Value(int hit, int outside, int partCount, int minPart, int maxPart,
                                                     int gValue)
{
    int b = std::min(partCount - hit, minPart);
    int c = std::min(hit, minPart - b);
    int d = std::min(hit, maxPart);
    if (c >= 1 && gValue - c == 0)
        return 0;
    if (hit >= 1 && outside >= 1 && gValue - d == outside)
        return gValue - d;
    return -1;
}

// Bits set in x. Inline arithmetic: without a population-count instruction
// in the target, std::popcount becomes a library call per use.
inline int bitCount(std::uint64_t x)
{
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

} // namespace split_rules
