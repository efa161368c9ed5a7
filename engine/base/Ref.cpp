/*
 * Counts each object's references and keeps a process-wide tally of live objects, both without
 * synchronisation.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"

#include <cassert>

namespace engine {

namespace {
std::size_t liveObjects = 0;
}

Ref::Ref() { ++liveObjects; }

Ref::~Ref()
{
    // The count is still 1 when a derived constructor throws, as the base is then destroyed
    // without a release.
    assert((referenceCount_ == 0 || referenceCount_ == 1) && "object deleted while still referenced");
    if (!processLifetime_)
        --liveObjects;
}

void Ref::retain()
{
    assert(referenceCount_ > 0 && "retain of a released object");
    ++referenceCount_;
}

void Ref::release()
{
    assert(referenceCount_ > 0 && "release of a released object: one release too many");
    if (--referenceCount_ == 0)
        delete this;
}

Ref* Ref::autorelease()
{
    AutoreleasePool::current().addObject(this);
    return this;
}

void Ref::markProcessLifetime()
{
    // A second call must not lower the tally again.
    if (!processLifetime_) {
        processLifetime_ = true;
        --liveObjects;
    }
}

std::size_t Ref::liveObjectCount() { return liveObjects; }

} // namespace engine
