#pragma once

#include "engine/base/Array.h"
#include "engine/base/Ref.h"

#include <vector>

// An ordered set of distinct 32-bit integers (ascending), such as the cell
// indexes of a group.
class QVGenModelIntSet : public engine::Ref {
public:
    using const_iterator = std::vector<int>::const_iterator;
    using const_reverse_iterator = std::vector<int>::const_reverse_iterator;

    // Autoreleased.
    static QVGenModelIntSet* create();
    // Inverse of integerMask: values 0 to 30 for the bits set (bit 31 is
    // ignored). Autoreleased.
    static QVGenModelIntSet* createFromIntegerMask(int mask);
    // Inverse of decimalIntegerMask: the non-zero decimal digits of a
    // positive number; zero and negative numbers give nothing. Autoreleased.
    static QVGenModelIntSet* createFromDecimalIntegerMask(int mask);
    // The values of an array of string objects (read as decimal integers) or
    // integer objects; other elements are skipped, a null array gives an
    // empty set. Autoreleased.
    static QVGenModelIntSet* createFromArray(const engine::Array* array);

    // New sets with the same values, owned by the caller (not autoreleased).
    QVGenModelIntSet* copy() const;
    QVGenModelIntSet* mutableCopy() const { return copy(); }

    int count() const { return static_cast<int>(values_.size()); }
    void addValue(int value);
    void removeValue(int value);
    void addValues(const QVGenModelIntSet* other);
    void removeValues(const QVGenModelIntSet* other);
    void removeAllValues() { values_.clear(); }
    bool containsValue(int value) const;

    const_iterator begin() const { return values_.begin(); }
    const_iterator end() const { return values_.end(); }
    const_reverse_iterator rbegin() const { return values_.rbegin(); }
    const_reverse_iterator rend() const { return values_.rend(); }

    // The i-th smallest value; -1 when i is negative or not less than count.
    int valueAtIndex(int i) const;

    // Identity only: two sets with the same values are different objects.
    virtual bool isEqual(const engine::Ref* object) const { return object == this; }
    // Same values; false for null.
    bool isEqualToSet(const QVGenModelIntSet* other) const;

    // Bit v set for each value v; -1 when a value lies outside 0 to 30.
    int integerMask() const;
    // The values read as decimal digits, the smallest in the most
    // significant place: {1, 3, 5} gives 135. Values above 9 add their
    // weighted amount; the sum wraps around 32 bits instead of overflowing.
    int decimalIntegerMask() const;

private:
    QVGenModelIntSet() = default;
    std::vector<int> values_;
};
