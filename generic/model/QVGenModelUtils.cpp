/*
 * Gathers the model's static helpers for map keys, arrays that grow on demand, comparison by value
 * and integer conversion. The index-based helpers fill gaps with a shared empty slot object, which
 * safeArrayObjectAtIndex turns back into null, so a padded place reads like one past the end. The
 * array comparisons go through one walk, matches, which leaves each pair of elements to
 * isObjectsEqual.
 */
#include "generic/model/QVGenModelUtils.h"

#include "engine/base/Integer.h"
#include "generic/model/QVGenModelEmptySlot.h"
#include "generic/model/QVGenModelIntSet.h"
#include "generic/model/QVGenModelPosition.h"

#include <cctype>
#include <climits>

engine::String* QVGenModelUtils::generateMapKey(int a) { return engine::String::createWithFormat("%d", a); }

engine::String* QVGenModelUtils::generateMapKey(int a, int b)
{
    // The comma keeps pairs apart: (1, 23) gives "1,23" and (12, 3) gives "12,3". Order counts, so
    // callers with unordered pairs must sort them first.
    return engine::String::createWithFormat("%d,%d", a, b);
}

engine::String* QVGenModelUtils::generateMapKey(int a, int b, int c)
{
    return engine::String::createWithFormat("%d,%d,%d", a, b, c);
}

bool QVGenModelUtils::safeArrayInsertObject(engine::Array* array, engine::Ref* object, unsigned index,
                                            engine::Ref* filler)
{
    // Checked before any padding, so a refused call leaves the array as it was and a huge index
    // cannot make it grow.
    if (!array || index >= maxSafeIndex)
        return false;
    if (!filler)
        filler = emptySlot();
    // Pads up to and including the index, so the replacement has an element to act on. Index 5 in
    // an array of two adds four fillers, then replaces the last. An element already at the index
    // is overwritten, not shifted.
    while (index >= static_cast<unsigned>(array->count()))
        array->addObject(filler);
    array->replaceObjectAtIndex(static_cast<int>(index), object ? object : emptySlot());
    return true;
}

engine::Ref* QVGenModelUtils::safeArrayObjectAtIndex(const engine::Array* array, unsigned index)
{
    if (!array || index >= static_cast<unsigned>(array->count()))
        return nullptr;
    engine::Ref* object = array->objectAtIndex(static_cast<int>(index));
    // Only the empty slot reads as null; a different filler chosen by the caller comes back as an
    // ordinary object.
    return object == emptySlot() ? nullptr : object;
}

bool QVGenModelUtils::safeArraySwitchObjects(engine::Array* array, unsigned i, unsigned j, engine::Ref* filler)
{
    unsigned larger = i > j ? i : j;
    if (!array || larger >= maxSafeIndex)
        return false;
    if (!filler)
        filler = emptySlot();
    // Padding to the larger index covers both places. Switching 1 and 4 in an array of three adds
    // two fillers, then element 1 moves to 4 and a filler takes its place.
    while (larger >= static_cast<unsigned>(array->count()))
        array->addObject(filler);
    array->exchangeObjectAtIndex(static_cast<int>(i), static_cast<int>(j));
    return true;
}

engine::Array* QVGenModelUtils::duplicateArray(const engine::Array* array)
{
    return array ? engine::Array::createWithArray(array) : nullptr;
}

engine::Array* QVGenModelUtils::reversedArray(const engine::Array* array)
{
    if (!array)
        return nullptr;
    // Reverses a new array, so the order of the caller's array is untouched.
    engine::Array* reversed = engine::Array::createWithArray(array);
    reversed->reverseObjects();
    return reversed;
}

bool QVGenModelUtils::isObjectsEqual(const engine::Ref* a, const engine::Ref* b)
{
    // Two nulls are not equal here, whereas equalArrays treats two null arrays as equal.
    if (!a || !b)
        return false;
    if (a == b)
        return true;
    auto* integerA = dynamic_cast<const engine::Integer*>(a);
    auto* integerB = dynamic_cast<const engine::Integer*>(b);
    // An integer compared with any other type matches none of the casts below and ends as false.
    if (integerA && integerB)
        return integerA->getValue() == integerB->getValue();
    // The engine's object base has no equality test of its own, so the
    // model's value types are asked one by one; any other object is equal
    // only to itself.
    if (auto* position = dynamic_cast<const QVGenModelPosition*>(a))
        return position->isEqual(b);
    // This is an identity test, so two separate sets holding {1, 2} differ here; isEqualToSet
    // compares their values.
    if (auto* set = dynamic_cast<const QVGenModelIntSet*>(a))
        return set->isEqual(b);
    if (auto* text = dynamic_cast<const engine::String*>(a))
        return text->isEqual(b);
    return false;
}

namespace {

// Shared walk of the comparisons: a[i] (or a[n-1-i]) against b[offset+i].
bool matches(const engine::Array* a, const engine::Array* b, int offset, bool reversed)
{
    // The length of a drives the walk, so callers must first make sure that b has at least offset
    // + n elements.
    int n = a->count();
    for (int i = 0; i < n; ++i) {
        const engine::Ref* left = a->objectAtIndex(reversed ? n - 1 - i : i);
        if (!QVGenModelUtils::isObjectsEqual(left, b->objectAtIndex(offset + i)))
            return false;
    }
    return true;
}

bool equalArrays(const engine::Array* a, const engine::Array* b, bool reversed)
{
    if (!a && !b)
        return true;
    if (!a || !b)
        return false;
    if (a->count() != b->count())
        return false;
    return matches(a, b, 0, reversed);
}

bool partOfArray(const engine::Array* a, const engine::Array* b, bool tail, bool reversed)
{
    // Tested before b, so a null or empty a counts as part of any array, even a null one.
    if (!a || a->count() == 0)
        return true;
    if (!b || b->count() < a->count())
        return false;
    // The tail begins where the last a->count() elements of b do. For a = [3, 2] and b = [1, 2, 3]
    // the offset is 1, and the reversed walk pairs 2 with 2 and 3 with 3.
    return matches(a, b, tail ? b->count() - a->count() : 0, reversed);
}

} // namespace

bool QVGenModelUtils::isArrayEqualToArray(const engine::Array* a, const engine::Array* b)
{
    return equalArrays(a, b, false);
}

bool QVGenModelUtils::isArrayEqualToArrayReversed(const engine::Array* a, const engine::Array* b)
{
    return equalArrays(a, b, true);
}

bool QVGenModelUtils::isArrayHeadOfArray(const engine::Array* a, const engine::Array* b)
{
    return partOfArray(a, b, false, false);
}

bool QVGenModelUtils::isArrayTailOfArray(const engine::Array* a, const engine::Array* b)
{
    return partOfArray(a, b, true, false);
}

bool QVGenModelUtils::isArrayHeadOfArrayReversed(const engine::Array* a, const engine::Array* b)
{
    return partOfArray(a, b, false, true);
}

bool QVGenModelUtils::isArrayTailOfArrayReversed(const engine::Array* a, const engine::Array* b)
{
    return partOfArray(a, b, true, true);
}

bool QVGenModelUtils::isArrayTrailingArray(const engine::Array* a, const engine::Array* b)
{
    // True when a lies at either end of b, read in either direction. For b = [1, 2, 3], [2, 1]
    // matches as a reversed head, while [2] matches nothing.
    return isArrayHeadOfArray(a, b) || isArrayTailOfArray(a, b) || isArrayHeadOfArrayReversed(a, b) ||
           isArrayTailOfArrayReversed(a, b);
}

engine::Ref* QVGenModelUtils::findArrayEqualObject(const engine::Array* array, const engine::Ref* object)
{
    if (!array || !object)
        return nullptr;
    for (const auto& element : *array) {
        // The first match is returned as the array's own element, which may be a different object
        // from the one passed in.
        if (isObjectsEqual(element.get(), object))
            return element.get();
    }
    return nullptr;
}

engine::Array* QVGenModelUtils::createArrayFromIndexSet(const QVGenModelIntSet* set)
{
    engine::Array* array = engine::Array::create();
    if (!set)
        return array;
    array->reserve(set->count());
    // The set iterates in ascending order, so the array comes out sorted.
    for (int value : *set)
        array->addObject(engine::Integer::create(value));
    return array;
}

bool QVGenModelUtils::isArrayOfIntsHasValue(const engine::Array* array, int value)
{
    if (!array)
        return false;
    for (const auto& element : *array) {
        auto* number = dynamic_cast<const engine::Integer*>(element.get());
        if (number && number->getValue() == value)
            return true;
    }
    return false;
}

// Skips leading white space, takes one optional sign and stops at the first character that is not
// a digit: " -42x" gives -42. Text without digits gives 0.
int QVGenModelUtils::parseDecimalInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping after each digit keeps the next multiplication in range however long the text
        // is. The cap is one above INT_MAX so that -2147483648 can still be read; a positive value
        // is cut back to INT_MAX below.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(value);
}
