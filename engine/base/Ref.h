#pragma once

#include <cstddef>

namespace engine {

// Base of every engine and game object: an intrusive reference count.
//
// A new object starts with one reference, owned by whoever called `new`.
// `create` functions hand that reference to the current autorelease pool, so
// the object lives until the pool drains (the end of the frame) unless
// someone retains it. Owning fields use RefPtr, which is the only code that
// should call retain and release directly.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Deletes the object when the last reference goes.
    void release();
    // Gives one reference to the current autorelease pool; returns this.
    Ref* autorelease();
    unsigned getReferenceCount() const { return referenceCount_; }

    // Objects that live as long as the process (shared sentinels, caches)
    // call this so leak checks do not count them.
    void markProcessLifetime();

    // Number of objects alive now, less those of process lifetime. Tests
    // compare it before and after a test to find leaks.
    static std::size_t liveObjectCount();

protected:
    Ref();
    virtual ~Ref();

private:
    unsigned referenceCount_ = 1;
    bool processLifetime_ = false;
};

// Autoreleases a freshly made object and returns it with its own type:
// `return autoreleased(new Foo(...));`.
template <class T>
T* autoreleased(T* object)
{
    object->autorelease();
    return object;
}

} // namespace engine
