#pragma once

#include "engine/base/Array.h"
#include "engine/base/String.h"

#include <string_view>

class QVGenModelIntSet;

// Static helpers of the model: map keys, tolerant array access (gaps hold the
// shared emptySlot and read back as null) and array comparisons.
class QVGenModelUtils {
public:
    // Keys of string-keyed dictionaries: "%d", "%d,%d", "%d,%d,%d".
    // Autoreleased.
    static engine::String* generateMapKey(int a);
    static engine::String* generateMapKey(int a, int b);
    static engine::String* generateMapKey(int a, int b, int c);

    // Indexes at or above this are refused by the tolerant writes: filling a
    // gap of billions of slots would exhaust memory, and no board or map
    // comes near it.
    static constexpr unsigned maxSafeIndex = 1u << 24;

    // Replaces the object at `index` (never shifts), first appending `filler`
    // (emptySlot when null) until the index exists. A null object is stored
    // as emptySlot. False, with nothing changed, for a null array or an index
    // of maxSafeIndex or more.
    static bool safeArrayInsertObject(engine::Array* array, engine::Ref* object, unsigned index,
                                      engine::Ref* filler = nullptr);
    // Null past the end, for emptySlot, and for a null array.
    static engine::Ref* safeArrayObjectAtIndex(const engine::Array* array, unsigned index);
    // Swaps two slots, first appending `filler` until both exist. False as
    // for safeArrayInsertObject.
    static bool safeArraySwitchObjects(engine::Array* array, unsigned i, unsigned j, engine::Ref* filler = nullptr);

    // Autoreleased; the same objects (not copies); null for null.
    static engine::Array* duplicateArray(const engine::Array* array);
    static engine::Array* reversedArray(const engine::Array* array);

    // False when either is null; true for the same object, for integer
    // objects of equal value, and when the first one's own equality test
    // (positions, sets, strings) accepts the second.
    static bool isObjectsEqual(const engine::Ref* a, const engine::Ref* b);

    static bool isArrayEqualToArray(const engine::Array* a, const engine::Array* b);
    static bool isArrayEqualToArrayReversed(const engine::Array* a, const engine::Array* b);
    // True for a null or empty `a`; false for a null `b`.
    static bool isArrayHeadOfArray(const engine::Array* a, const engine::Array* b);
    static bool isArrayTailOfArray(const engine::Array* a, const engine::Array* b);
    static bool isArrayHeadOfArrayReversed(const engine::Array* a, const engine::Array* b);
    static bool isArrayTailOfArrayReversed(const engine::Array* a, const engine::Array* b);
    // Any of the four head and tail tests.
    static bool isArrayTrailingArray(const engine::Array* a, const engine::Array* b);

    // The first element equal to `object`; null when none or either is null.
    static engine::Ref* findArrayEqualObject(const engine::Array* array, const engine::Ref* object);
    // Autoreleased integer objects in ascending order; empty for null.
    static engine::Array* createArrayFromIndexSet(const QVGenModelIntSet* set);
    static bool isArrayOfIntsHasValue(const engine::Array* array, int value);

    // Leading optional blanks, an optional sign and digits, like the standard
    // string-to-integer conversion; anything else reads as 0. Out of range
    // numbers are clamped instead of being undefined.
    static int parseDecimalInt(std::string_view text);
};
