#pragma once

#include <vector>

namespace engine {

class Ref;

// A pool of pending releases. Pools form a stack: `autorelease` puts the
// object into the innermost one. A pool object is a scope: constructing it
// pushes it, destroying it drains and pops it.
//
// Below every scope lies the frame pool, which the director drains at the
// end of each frame step; tests and tools open a scope of their own so that
// their objects go when the scope ends.
class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void addObject(Ref* object);
    // Releases every object put in so far. Objects autoreleased by the
    // destructors that run meanwhile are released in the same drain.
    void drain();
    std::size_t size() const { return objects_.size(); }

    static AutoreleasePool& current();
    static AutoreleasePool& framePool();

private:
    struct FrameTag {};
    explicit AutoreleasePool(FrameTag);

    std::vector<Ref*> objects_;
};

} // namespace engine
