/*
 * Keeps one process-wide family record, which registration overwrites with a copy.
 */
#include "generic/view/QVGenFamily.h"

namespace {
QVGenFamily& registered()
{
    static QVGenFamily family;
    return family;
}
} // namespace

void registerFamily(const QVGenFamily& family) { registered() = family; }

const QVGenFamily& getRegisteredFamily() { return registered(); }
