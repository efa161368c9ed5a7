/*
 * Hands out process-wide epochs from one atomic counter, starting at 1.
 */
#include "family/solver/CellChanges.h"

#include <atomic>

std::uint64_t CellChanges::newEpoch()
{
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}
