#include "engine/base/AutoreleasePool.h"

#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {
std::vector<AutoreleasePool*>& poolStack()
{
    static std::vector<AutoreleasePool*> stack;
    return stack;
}
} // namespace

AutoreleasePool::AutoreleasePool() { poolStack().push_back(this); }

AutoreleasePool::AutoreleasePool(FrameTag) {}

AutoreleasePool::~AutoreleasePool()
{
    drain();
    auto& stack = poolStack();
    auto it = std::find(stack.begin(), stack.end(), this);
    assert(it != stack.end() && "autorelease pool scopes must nest");
    if (it != stack.end())
        stack.erase(it);
}

void AutoreleasePool::addObject(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain()
{
    // Releasing may run destructors that autorelease again; take the batch
    // out first and repeat until nothing is left.
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* object : batch)
            object->release();
    }
}

AutoreleasePool& AutoreleasePool::current()
{
    auto& stack = poolStack();
    return stack.empty() ? framePool() : *stack.back();
}

AutoreleasePool& AutoreleasePool::framePool()
{
    // Never destroyed: objects still in it at exit belong to the process.
    static AutoreleasePool* pool = new AutoreleasePool(FrameTag{});
    return *pool;
}

} // namespace engine
