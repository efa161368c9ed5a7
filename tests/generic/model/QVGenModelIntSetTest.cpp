/*
 * Checks the ordered integer set: distinct ascending values, access by index, set arithmetic,
 * equality, and conversion to and from arrays and two integer encodings. Sets are built through
 * setOf and read back as plain vectors, so a failed comparison shows the values.
 */
#include "generic/model/QVGenModelIntSet.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

// Never releases the set it creates, so each test opens an autorelease pool before calling it.
QVGenModelIntSet* setOf(std::initializer_list<int> values)
{
    QVGenModelIntSet* set = QVGenModelIntSet::create();
    for (int value : values)
        set->addValue(value);
    return set;
}

std::vector<int> valuesOf(const QVGenModelIntSet* set) { return {set->begin(), set->end()}; }

} // namespace

// The second 5 is ignored, and removing the absent 7 changes nothing. Adding {1, 5} to {-2, 5, 9}
// gives {-2, 1, 5, 9}, and removing {-2, 9, 100} leaves {1, 5}.
TEST(QVGenModelIntSetTest, KeepsDistinctValuesInAscendingOrder)
{
    engine::AutoreleasePool pool;
    QVGenModelIntSet* set = setOf({5, -2, 9, 5, 0});
    EXPECT_EQ(valuesOf(set), (std::vector<int>{-2, 0, 5, 9}));
    EXPECT_EQ(std::vector<int>(set->rbegin(), set->rend()), (std::vector<int>{9, 5, 0, -2}));
    set->removeValue(7);
    set->removeValue(0);
    EXPECT_EQ(valuesOf(set), (std::vector<int>{-2, 5, 9}));
    EXPECT_TRUE(set->containsValue(9));
    EXPECT_FALSE(set->containsValue(0));
    set->addValues(setOf({1, 5}));
    set->removeValues(setOf({-2, 9, 100}));
    EXPECT_EQ(valuesOf(set), (std::vector<int>{1, 5}));
    set->removeAllValues();
    EXPECT_EQ(set->count(), 0);
}

// A set can hold -1 itself, so the result alone does not tell a bad index from a stored -1;
// compare the index with count() for that.
TEST(QVGenModelIntSetTest, ValueAtIndexIsMinusOneOutsideTheSet)
{
    engine::AutoreleasePool pool;
    QVGenModelIntSet* set = setOf({4, 9});
    EXPECT_EQ(set->valueAtIndex(0), 4);
    EXPECT_EQ(set->valueAtIndex(1), 9);
    EXPECT_EQ(set->valueAtIndex(2), -1);
    EXPECT_EQ(set->valueAtIndex(-1), -1);
}

TEST(QVGenModelIntSetTest, EqualityIsIdentityButSetEqualityComparesValues)
{
    engine::AutoreleasePool pool;
    QVGenModelIntSet* a = setOf({1, 2});
    QVGenModelIntSet* b = setOf({2, 1});
    EXPECT_FALSE(a->isEqual(b));
    EXPECT_TRUE(a->isEqual(a));
    EXPECT_TRUE(a->isEqualToSet(b));
    EXPECT_FALSE(a->isEqualToSet(nullptr));
    // The copy comes with a reference owned by the caller, which adopt takes over.
    auto copy = engine::RefPtr<QVGenModelIntSet>::adopt(a->mutableCopy());
    EXPECT_TRUE(copy->isEqualToSet(a));
}

// The integer mask sets bit v for value v: {1, 3, 5} gives 2 + 8 + 32 = 42. Only 0 to 30 fit, and
// a value outside gives -1. The decimal mask writes the values one after another, so 1, 3, 5
// becomes 135 and a leading 0 is lost: {0, 2} gives 2.
TEST(QVGenModelIntSetTest, MasksAndTheirInverses)
{
    engine::AutoreleasePool pool;
    struct Row {
        const char* name;
        std::initializer_list<int> values;
        int integerMask;
        int decimalMask;
    } rows[] = {
        {"empty", {}, 0, 0},
        {"ends of the bit range", {0, 30}, 1073741825, 30},
        {"above the bit range", {31}, -1, 31},
        {"negative", {-1}, -1, -1},
        {"digits", {1, 3, 5}, 42, 135},
        {"zero digit", {0, 2}, 5, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QVGenModelIntSet* set = setOf(row.values);
        EXPECT_EQ(set->integerMask(), row.integerMask);
        EXPECT_EQ(set->decimalIntegerMask(), row.decimalMask);
    }
    // All bits are set, but the sign bit stands for no value, so 31 values come back.
    EXPECT_EQ(QVGenModelIntSet::createFromIntegerMask(-1)->count(), 31);
    EXPECT_EQ(valuesOf(QVGenModelIntSet::createFromIntegerMask(42)), (std::vector<int>{1, 3, 5}));
    // The digit 0 is skipped on reading, and a negative number gives an empty set.
    EXPECT_EQ(valuesOf(QVGenModelIntSet::createFromDecimalIntegerMask(1203)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(QVGenModelIntSet::createFromDecimalIntegerMask(-45)->count(), 0);
    EXPECT_EQ(QVGenModelIntSet::createFromDecimalIntegerMask(0)->count(), 0);
}

// Strings are read up to the first character that is not part of the number: "-4x" gives -4, and
// "word" gives 0, which does enter the set.
TEST(QVGenModelIntSetTest, CreateFromArrayReadsStringsAndIntegers)
{
    engine::AutoreleasePool pool;
    engine::Array* array = engine::Array::create();
    array->addObject(engine::String::create("12"));
    array->addObject(engine::Integer::create(3));
    array->addObject(engine::String::create("-4x"));
    array->addObject(engine::String::create("word"));
    EXPECT_EQ(valuesOf(QVGenModelIntSet::createFromArray(array)), (std::vector<int>{-4, 0, 3, 12}));
    EXPECT_EQ(QVGenModelIntSet::createFromArray(nullptr)->count(), 0);
}
