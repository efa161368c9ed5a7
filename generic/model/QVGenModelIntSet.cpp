/*
 * Keeps a set of integers as one sorted vector without duplicates. Single values are found, added
 * and removed by binary search, and whole sets are combined by linear merges, so each change to
 * values_ must leave it strictly ascending. The mask conversions pack a set into one int and
 * unpack it again, by bits or by decimal digits.
 */
#include "generic/model/QVGenModelIntSet.h"

#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "generic/model/QVGenModelUtils.h"

#include <algorithm>

QVGenModelIntSet* QVGenModelIntSet::create() { return engine::autoreleased(new QVGenModelIntSet()); }

QVGenModelIntSet* QVGenModelIntSet::createFromIntegerMask(int mask)
{
    QVGenModelIntSet* set = create();
    // Counting upwards lets push_back keep the order without a search: mask 13 (binary 1101) gives
    // {0, 2, 3}.
    for (int v = 0; v <= 30; ++v) {
        if (mask & (1 << v))
            set->values_.push_back(v);
    }
    return set;
}

QVGenModelIntSet* QVGenModelIntSet::createFromDecimalIntegerMask(int mask)
{
    QVGenModelIntSet* set = create();
    while (mask != 0) {
        // Digits come off from the right, so addValue has to sort them and drop repeats: 3313
        // gives {1, 3}. The remainders of a negative mask are zero or below, so it adds nothing.
        int digit = mask % 10;
        if (digit > 0)
            set->addValue(digit);
        mask /= 10;
    }
    return set;
}

QVGenModelIntSet* QVGenModelIntSet::createFromArray(const engine::Array* array)
{
    QVGenModelIntSet* set = create();
    if (!array)
        return set;
    for (const auto& object : *array) {
        if (auto* text = dynamic_cast<const engine::String*>(object.get()))
            set->addValue(QVGenModelUtils::parseDecimalInt(text->str()));
        else if (auto* number = dynamic_cast<const engine::Integer*>(object.get()))
            set->addValue(number->getValue());
    }
    return set;
}

QVGenModelIntSet* QVGenModelIntSet::copy() const
{
    auto* set = new QVGenModelIntSet();
    set->values_ = values_;
    return set;
}

void QVGenModelIntSet::addValue(int value)
{
    auto it = std::lower_bound(values_.begin(), values_.end(), value);
    if (it == values_.end() || *it != value)
        values_.insert(it, value);
}

void QVGenModelIntSet::removeValue(int value)
{
    auto it = std::lower_bound(values_.begin(), values_.end(), value);
    if (it != values_.end() && *it == value)
        values_.erase(it);
}

void QVGenModelIntSet::addValues(const QVGenModelIntSet* other)
{
    if (!other || other == this)
        return;
    // The result goes to a separate vector because set_union must not write over its own inputs.
    std::vector<int> merged;
    merged.reserve(values_.size() + other->values_.size());
    std::set_union(values_.begin(), values_.end(), other->values_.begin(), other->values_.end(),
                   std::back_inserter(merged));
    values_.swap(merged);
}

void QVGenModelIntSet::removeValues(const QVGenModelIntSet* other)
{
    if (!other)
        return;
    if (other == this) {
        values_.clear();
        return;
    }
    std::vector<int> rest;
    std::set_difference(values_.begin(), values_.end(), other->values_.begin(), other->values_.end(),
                        std::back_inserter(rest));
    values_.swap(rest);
}

bool QVGenModelIntSet::containsValue(int value) const
{
    return std::binary_search(values_.begin(), values_.end(), value);
}

int QVGenModelIntSet::valueAtIndex(int i) const
{
    if (i < 0 || i >= count())
        return -1;
    return values_[static_cast<std::size_t>(i)];
}

bool QVGenModelIntSet::isEqualToSet(const QVGenModelIntSet* other) const
{
    return other && other->values_ == values_;
}

int QVGenModelIntSet::integerMask() const
{
    int mask = 0;
    for (int value : values_) {
        // One value out of range voids the whole mask. A valid mask is never negative, so -1
        // cannot be mistaken for one.
        if (value < 0 || value > 30)
            return -1;
        mask |= 1 << value;
    }
    return mask;
}

int QVGenModelIntSet::decimalIntegerMask() const
{
    unsigned sum = 0;
    unsigned weight = 1;
    // Starts at the largest value, which gets weight 1: {1, 3, 5} gives 5 + 30 + 100, and {2, 12}
    // gives 12 + 20 = 32.
    for (auto it = values_.rbegin(); it != values_.rend(); ++it) {
        sum += static_cast<unsigned>(*it) * weight;
        weight *= 10;
    }
    return static_cast<int>(sum);
}
