#include "engine/base/Integer.h"

#include <array>

namespace engine {

Integer* Integer::valueOf(int value)
{
    if (value < minShared || value > maxShared)
        return create(value);
    // Made on first use (no static initialisation order can see them
    // missing) and never released: referenced from every board's cells.
    static const std::array<Integer*, maxShared - minShared + 1> shared = [] {
        std::array<Integer*, maxShared - minShared + 1> made{};
        for (int i = minShared; i <= maxShared; ++i) {
            made[static_cast<std::size_t>(i - minShared)] = new Integer(i);
            made[static_cast<std::size_t>(i - minShared)]->markProcessLifetime();
        }
        return made;
    }();
    return shared[static_cast<std::size_t>(value - minShared)];
}

} // namespace engine
