#pragma once

#include "engine/base/RefPtr.h"

#include <vector>

namespace engine {

// Ordered array of objects. It never holds null: adding or inserting null is
// a caller's mistake, asserted in debug builds and otherwise ignored. Index
// access outside the array gives null rather than undefined behaviour.
class Array : public Ref {
public:
    // Autoreleased.
    static Array* create();
    static Array* createWithCapacity(int capacity);
    // Autoreleased; the same objects (not copies), in the same order.
    static Array* createWithArray(const Array* other);

    int count() const { return static_cast<int>(objects_.size()); }
    bool empty() const { return objects_.empty(); }

    Ref* objectAtIndex(int index) const;
    // The object at `index` when it is a T, else null.
    template <class T>
    T* at(int index) const
    {
        return dynamic_cast<T*>(objectAtIndex(index));
    }
    Ref* lastObject() const { return objects_.empty() ? nullptr : objects_.back().get(); }

    void addObject(Ref* object);
    void addObjectsFromArray(const Array* other);
    // Inserts before `index`; an index past the end appends.
    void insertObject(Ref* object, int index);
    void replaceObjectAtIndex(int index, Ref* object);
    void removeObjectAtIndex(int index);
    // Removes the first occurrence (by identity).
    void removeObject(const Ref* object);
    void removeLastObject();
    void removeAllObjects();
    void exchangeObjectAtIndex(int a, int b);
    void reverseObjects();

    bool containsObject(const Ref* object) const { return indexOfObject(object) >= 0; }
    // By identity; -1 when absent.
    int indexOfObject(const Ref* object) const;

    void reserve(int capacity) { objects_.reserve(static_cast<std::size_t>(capacity)); }

    auto begin() const { return objects_.begin(); }
    auto end() const { return objects_.end(); }

private:
    Array() = default;
    bool validIndex(int index) const { return index >= 0 && index < count(); }
    std::vector<RefPtr<Ref>> objects_;
};

} // namespace engine
