#pragma once

#include "engine/base/Ref.h"

namespace engine {

// Boxed 32-bit signed integer. Immutable, so one object may stand for its
// value in any number of places.
class Integer : public Ref {
public:
    // The smallest and largest values valueOf shares.
    static constexpr int minShared = -1;
    static constexpr int maxShared = 9;

    // Autoreleased; always a new object.
    static Integer* create(int value) { return autoreleased(new Integer(value)); }
    // An integer object of `value`: for minShared to maxShared (the values
    // of cells and clues) one shared object per value that lives as long as
    // the process, so that a board of a million cells holds pointers to
    // eleven objects instead of a million of its own; any other value is a
    // new autoreleased object. Either way valid until the autorelease pool
    // drains; retain to keep. Callers that tell objects apart by identity
    // rather than by value want create instead.
    static Integer* valueOf(int value);

    int getValue() const { return value_; }

private:
    explicit Integer(int value) : value_(value) {}
    int value_;
};

} // namespace engine
