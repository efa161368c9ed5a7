/*
 * Checks the static helpers the model code shares: map keys, arrays that tolerate gaps and bad
 * indexes, equality of objects and arrays, searching, and parsing of integers. Arrays hold boxed
 * Integers, so the comparison tests build separate objects with equal values to show that values
 * count and not pointers. Null arguments are tried throughout, because the helpers answer them in
 * different ways: with false, null, an empty array or, for two null arrays, equality.
 */
#include "generic/model/QVGenModelUtils.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "generic/model/QVGenModelEmptySlot.h"
#include "generic/model/QVGenModelIntSet.h"
#include "generic/model/QVGenModelPosition.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>

using engine::Array;
using engine::Integer;

namespace {

// Boxes each value in a new Integer, so two calls with the same numbers share no elements.
Array* intsOf(std::initializer_list<int> values)
{
    Array* array = Array::create();
    for (int value : values)
        array->addObject(Integer::create(value));
    return array;
}

} // namespace

TEST(QVGenModelUtilsTest, MapKeysAreDecimalsJoinedByCommas)
{
    engine::AutoreleasePool pool;
    EXPECT_EQ(QVGenModelUtils::generateMapKey(5)->str(), "5");
    EXPECT_EQ(QVGenModelUtils::generateMapKey(5, 12)->str(), "5,12");
    EXPECT_EQ(QVGenModelUtils::generateMapKey(5, 12, 3)->str(), "5,12,3");
}

// Inserting at 3 into an empty array first puts the shared empty slot at 0, 1 and 2, then the
// value, for a count of 4. The safe getter turns an empty slot into null, so a gap and an index
// past the end look the same to its caller.
TEST(QVGenModelUtilsTest, InsertPastTheEndFillsTheGapWithEmptySlots)
{
    engine::AutoreleasePool pool;
    Array* array = Array::create();
    Integer* value = Integer::create(7);
    EXPECT_TRUE(QVGenModelUtils::safeArrayInsertObject(array, value, 3));
    ASSERT_EQ(array->count(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(array->objectAtIndex(i), emptySlot());
        EXPECT_EQ(QVGenModelUtils::safeArrayObjectAtIndex(array, static_cast<unsigned>(i)), nullptr);
    }
    EXPECT_EQ(QVGenModelUtils::safeArrayObjectAtIndex(array, 3), value);
    EXPECT_EQ(QVGenModelUtils::safeArrayObjectAtIndex(array, 4), nullptr);
    // It replaces rather than shifts.
    EXPECT_TRUE(QVGenModelUtils::safeArrayInsertObject(array, Integer::create(1), 1));
    EXPECT_EQ(array->count(), 4);
}

// Filling up to UINT_MAX would take billions of slots, so the index is checked before anything is
// added and the array stays empty. maxSafeIndex is itself already refused.
TEST(QVGenModelUtilsTest, HugeIndexesAreRefusedInsteadOfFilled)
{
    engine::AutoreleasePool pool;
    Array* array = Array::create();
    EXPECT_FALSE(QVGenModelUtils::safeArrayInsertObject(array, Integer::create(1), UINT_MAX));
    EXPECT_FALSE(QVGenModelUtils::safeArraySwitchObjects(array, 0, QVGenModelUtils::maxSafeIndex));
    EXPECT_EQ(array->count(), 0);
    EXPECT_FALSE(QVGenModelUtils::safeArrayInsertObject(nullptr, Integer::create(1), 0));
}

// The array {1} is first filled to {1, filler, filler} so that index 2 exists; swapping 0 and 2
// then gives {filler, filler, 1}.
TEST(QVGenModelUtilsTest, SwitchFillsThenSwaps)
{
    engine::AutoreleasePool pool;
    Array* array = intsOf({1});
    Integer* filler = Integer::create(0);
    EXPECT_TRUE(QVGenModelUtils::safeArraySwitchObjects(array, 0, 2, filler));
    ASSERT_EQ(array->count(), 3);
    EXPECT_EQ(array->objectAtIndex(0), filler);
    EXPECT_EQ(array->at<Integer>(2)->getValue(), 1);
}

// The result follows each type's own isEqual: integers, strings and positions compare by value,
// while sets and arrays compare by identity, so two empty ones differ. Two nulls are not equal
// here, unlike in isArrayEqualToArray.
TEST(QVGenModelUtilsTest, ObjectEquality)
{
    engine::AutoreleasePool pool;
    Integer* seven = Integer::create(7);
    EXPECT_TRUE(QVGenModelUtils::isObjectsEqual(seven, Integer::create(7)));
    EXPECT_FALSE(QVGenModelUtils::isObjectsEqual(seven, nullptr));
    EXPECT_FALSE(QVGenModelUtils::isObjectsEqual(nullptr, nullptr));
    EXPECT_TRUE(QVGenModelUtils::isObjectsEqual(QVGenModelPosition::create(1, 2), QVGenModelPosition::create(1, 2)));
    EXPECT_FALSE(QVGenModelUtils::isObjectsEqual(QVGenModelIntSet::create(), QVGenModelIntSet::create()));
    EXPECT_TRUE(QVGenModelUtils::isObjectsEqual(engine::String::create("a"), engine::String::create("a")));
    EXPECT_FALSE(QVGenModelUtils::isObjectsEqual(Array::create(), Array::create()));
}

TEST(QVGenModelUtilsTest, ArrayComparisons)
{
    engine::AutoreleasePool pool;
    using Test = bool (*)(const Array*, const Array*);
    // The first array is the candidate and the second the one searched. In the reversed forms it
    // is the first that is turned round: {2, 1} becomes {1, 2}, the head of {1, 2, 3}, and {3, 2}
    // becomes {2, 3}, its tail.
    struct Row {
        const char* name;
        Test test;
        Array* a;
        Array* b;
        bool expected;
    } rows[] = {
        {"equal: both null", QVGenModelUtils::isArrayEqualToArray, nullptr, nullptr, true},
        {"equal: one null", QVGenModelUtils::isArrayEqualToArray, intsOf({}), nullptr, false},
        {"equal: both empty", QVGenModelUtils::isArrayEqualToArray, intsOf({}), intsOf({}), true},
        {"equal: same", QVGenModelUtils::isArrayEqualToArray, intsOf({1, 2}), intsOf({1, 2}), true},
        {"equal: lengths differ", QVGenModelUtils::isArrayEqualToArray, intsOf({1}), intsOf({1, 2}), false},
        {"equal reversed", QVGenModelUtils::isArrayEqualToArrayReversed, intsOf({1, 2}), intsOf({2, 1}), true},
        {"head: empty of null", QVGenModelUtils::isArrayHeadOfArray, intsOf({}), nullptr, true},
        {"head: one of null", QVGenModelUtils::isArrayHeadOfArray, intsOf({1}), nullptr, false},
        {"head: prefix", QVGenModelUtils::isArrayHeadOfArray, intsOf({1, 2}), intsOf({1, 2, 3}), true},
        {"head: longer", QVGenModelUtils::isArrayHeadOfArray, intsOf({1, 2, 3}), intsOf({1, 2}), false},
        {"tail: suffix", QVGenModelUtils::isArrayTailOfArray, intsOf({2, 3}), intsOf({1, 2, 3}), true},
        {"tail: prefix is no tail", QVGenModelUtils::isArrayTailOfArray, intsOf({1, 2}), intsOf({1, 2, 3}), false},
        {"head reversed", QVGenModelUtils::isArrayHeadOfArrayReversed, intsOf({2, 1}), intsOf({1, 2, 3}), true},
        {"tail reversed", QVGenModelUtils::isArrayTailOfArrayReversed, intsOf({3, 2}), intsOf({1, 2, 3}), true},
        {"trailing: reversed tail", QVGenModelUtils::isArrayTrailingArray, intsOf({3, 2}), intsOf({1, 2, 3}), true},
        {"trailing: middle", QVGenModelUtils::isArrayTrailingArray, intsOf({2}), intsOf({1, 2, 3}), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.test(row.a, row.b), row.expected);
    }
}

// Both results are new arrays around the same elements, so changing an element through one of them
// shows in the others. Null gives null, not an empty array.
TEST(QVGenModelUtilsTest, DuplicateAndReverseKeepTheSameObjects)
{
    engine::AutoreleasePool pool;
    Array* array = intsOf({1, 2, 3});
    Array* duplicate = QVGenModelUtils::duplicateArray(array);
    Array* reversed = QVGenModelUtils::reversedArray(array);
    EXPECT_NE(duplicate, array);
    EXPECT_EQ(duplicate->objectAtIndex(0), array->objectAtIndex(0));
    EXPECT_EQ(reversed->objectAtIndex(0), array->objectAtIndex(2));
    EXPECT_EQ(QVGenModelUtils::duplicateArray(nullptr), nullptr);
    EXPECT_EQ(QVGenModelUtils::reversedArray(nullptr), nullptr);
}

TEST(QVGenModelUtilsTest, FindingAndListingValues)
{
    engine::AutoreleasePool pool;
    Array* array = intsOf({4, 8});
    // Returns the element stored in the array, not the equal object passed in.
    EXPECT_EQ(QVGenModelUtils::findArrayEqualObject(array, Integer::create(8)), array->objectAtIndex(1));
    EXPECT_EQ(QVGenModelUtils::findArrayEqualObject(array, Integer::create(5)), nullptr);
    EXPECT_EQ(QVGenModelUtils::findArrayEqualObject(nullptr, Integer::create(5)), nullptr);
    EXPECT_TRUE(QVGenModelUtils::isArrayOfIntsHasValue(array, 4));
    EXPECT_FALSE(QVGenModelUtils::isArrayOfIntsHasValue(array, 5));
    EXPECT_FALSE(QVGenModelUtils::isArrayOfIntsHasValue(nullptr, 4));

    QVGenModelIntSet* set = QVGenModelIntSet::create();
    set->addValue(9);
    set->addValue(2);
    // The set was filled with 9 and then 2, but it is listed in ascending order, so 2 comes first.
    Array* listed = QVGenModelUtils::createArrayFromIndexSet(set);
    ASSERT_EQ(listed->count(), 2);
    EXPECT_EQ(listed->at<Integer>(0)->getValue(), 2);
    EXPECT_EQ(QVGenModelUtils::createArrayFromIndexSet(nullptr)->count(), 0);
}

// Leading space and a sign are accepted, reading stops at the first other character, and text
// without a leading number gives 0, so 0 does not prove that a number was there. Values out of
// range stop at INT_MAX or INT_MIN. No pool is needed, since no engine object is created.
TEST(QVGenModelUtilsTest, ParseDecimalIntReadsLikeTheStandardConversionWithoutOverflow)
{
    struct Row {
        const char* text;
        int value;
    } rows[] = {{"12", 12}, {"-1", -1}, {" +7", 7}, {"3x", 3}, {"x3", 0}, {"", 0},
                {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"-2147483648", INT_MIN}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(QVGenModelUtils::parseDecimalInt(row.text), row.value);
    }
}
