/*
 * Implements the object array on a vector of counted references, so an object stays alive at least
 * as long as the array holds it. Methods that take an index check or clamp it first, and the
 * removals by object or from the end go through removeObjectAtIndex. Where objects leave the
 * array, they are moved out before being released, because a release can run a destructor that
 * looks at the array again.
 */
#include "engine/base/Array.h"

#include <algorithm>
#include <cassert>

namespace engine {

Array* Array::create() { return autoreleased(new Array()); }

Array* Array::createWithCapacity(int capacity)
{
    Array* array = create();
    // A negative capacity must not reach reserve, where the cast to size_t would make it enormous.
    if (capacity > 0)
        array->reserve(capacity);
    return array;
}

Array* Array::createWithArray(const Array* other)
{
    Array* array = create();
    array->addObjectsFromArray(other);
    return array;
}

Ref* Array::objectAtIndex(int index) const
{
    return validIndex(index) ? objects_[static_cast<std::size_t>(index)].get() : nullptr;
}

void Array::addObject(Ref* object)
{
    assert(object && "an array never holds null");
    if (object)
        objects_.emplace_back(object);
}

void Array::addObjectsFromArray(const Array* other)
{
    if (!other)
        return;
    // Copy first: `other` may be this array.
    std::vector<RefPtr<Ref>> added(other->objects_);
    objects_.insert(objects_.end(), added.begin(), added.end());
}

void Array::insertObject(Ref* object, int index)
{
    assert(object && "an array never holds null");
    if (!object)
        return;
    // With 4 objects, index 9 becomes 4 and appends, while -3 becomes 0 and inserts at the front.
    index = std::clamp(index, 0, count());
    objects_.emplace(objects_.begin() + index, object);
}

void Array::replaceObjectAtIndex(int index, Ref* object)
{
    assert(object && "an array never holds null");
    if (object && validIndex(index))
        objects_[static_cast<std::size_t>(index)] = object;
}

void Array::removeObjectAtIndex(int index)
{
    if (validIndex(index)) {
        // Keep the object alive until the vector no longer refers to it, so
        // its destructor sees a consistent array.
        RefPtr<Ref> removed = std::move(objects_[static_cast<std::size_t>(index)]);
        objects_.erase(objects_.begin() + index);
    }
}

// An absent object gives index -1, which removeObjectAtIndex ignores.
void Array::removeObject(const Ref* object) { removeObjectAtIndex(indexOfObject(object)); }

void Array::removeLastObject() { removeObjectAtIndex(count() - 1); }

void Array::removeAllObjects()
{
    // The swap empties the array first; the objects are released when the local vector goes out of
    // scope.
    std::vector<RefPtr<Ref>> removed;
    removed.swap(objects_);
}

void Array::exchangeObjectAtIndex(int a, int b)
{
    if (validIndex(a) && validIndex(b))
        std::swap(objects_[static_cast<std::size_t>(a)], objects_[static_cast<std::size_t>(b)]);
}

void Array::reverseObjects() { std::reverse(objects_.begin(), objects_.end()); }

int Array::indexOfObject(const Ref* object) const
{
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i].get() == object)
            return static_cast<int>(i);
    return -1;
}

} // namespace engine
