#pragma once

#include "engine/base/Ref.h"

namespace engine {

// Boxed 32-bit signed integer.
class Integer : public Ref {
public:
    // Autoreleased.
    static Integer* create(int value) { return autoreleased(new Integer(value)); }
    int getValue() const { return value_; }

private:
    explicit Integer(int value) : value_(value) {}
    int value_;
};

} // namespace engine
