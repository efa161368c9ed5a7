#include "generic/model/QVGenModelEmptySlot.h"

namespace {
class EmptySlot final : public engine::Ref {};
} // namespace

engine::Ref* emptySlot()
{
    // Made on first use rather than by a global initialiser, so that no
    // static initialisation order can see it missing.
    static engine::Ref* slot = [] {
        auto* object = new EmptySlot();
        object->markProcessLifetime();
        return object;
    }();
    return slot;
}
