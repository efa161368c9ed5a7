/*
 * Checks reference counting and the classes built on it: smart pointer assignment, nested
 * autorelease pools, arrays, dictionaries, strings and shared integers. Destruction is observed
 * through Counted, which bumps an outside counter, or through the number of live objects. Tests of
 * the containers open a pool first, because the objects they create are handed out as raw pointers
 * that the pool releases.
 */
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// The counter belongs to the test and must outlive each object, so the tests declare it before the
// pointers and pools.
struct Counted : Ref {
    explicit Counted(int* deaths) : deaths(deaths) {}
    ~Counted() override { ++*deaths; }
    int* deaths;
};
} // namespace

TEST(RefPtrTest, AssignRetainsBeforeRelease)
{
    int deaths = 0;
    RefPtr<Counted> a = RefPtr<Counted>::adopt(new Counted(&deaths));
    // With a count of 1, releasing before retaining would destroy the object during this line.
    a = a; // self-assignment keeps the object
    EXPECT_EQ(a->getReferenceCount(), 1u);
    RefPtr<Counted> b = a;
    EXPECT_EQ(a->getReferenceCount(), 2u);
    a = nullptr;
    EXPECT_EQ(deaths, 0);
    b = RefPtr<Counted>::adopt(new Counted(&deaths));
    EXPECT_EQ(deaths, 1);
}

TEST(AutoreleasePoolTest, ScopeReleasesOnExitAndNestsInnermostFirst)
{
    int deaths = 0;
    RefPtr<Counted> kept;
    {
        AutoreleasePool outer;
        autoreleased(new Counted(&deaths));
        // `kept` adds a second reference, so the release by the outer pool leaves this object
        // alive until `kept` is cleared.
        kept = autoreleased(new Counted(&deaths));
        {
            AutoreleasePool inner;
            autoreleased(new Counted(&deaths));
            EXPECT_EQ(inner.size(), 1u);
        }
        // Only the object of the inner pool is gone; the two in the outer pool go on until its own
        // scope ends.
        EXPECT_EQ(deaths, 1);
    }
    EXPECT_EQ(deaths, 2);
    kept = nullptr;
    EXPECT_EQ(deaths, 3);
}

TEST(ArrayTest, NeverHoldsNullAndToleratesBadIndexes)
{
    AutoreleasePool pool;
    Array* array = Array::create();
    array->addObject(Integer::create(1));
    array->addObject(String::create("two"));
    array->insertObject(Integer::create(0), 0);
    EXPECT_EQ(array->count(), 3);
    EXPECT_EQ(array->at<Integer>(0)->getValue(), 0);
    EXPECT_EQ(array->at<Integer>(2), nullptr); // a string, not an integer
    EXPECT_EQ(array->objectAtIndex(-1), nullptr);
    EXPECT_EQ(array->objectAtIndex(3), nullptr);
    array->removeObjectAtIndex(7);
    // Appending an array to itself must copy just the three elements it had at the start: 0, 1,
    // "two" becomes 0, 1, "two", 0, 1, "two".
    array->addObjectsFromArray(array);
    EXPECT_EQ(array->count(), 6);
    array->reverseObjects();
    EXPECT_TRUE(array->at<String>(0)->isEqual("two"));
    EXPECT_EQ(array->indexOfObject(Integer::create(5)), -1);
}

TEST(DictionaryTest, KeepsInsertionOrderWhenReplacingAndRemoving)
{
    AutoreleasePool pool;
    IntDictionary* dictionary = IntDictionary::create();
    for (int key : {5, 1, 3})
        dictionary->setObject(Integer::create(key * 10), key);
    // Replacing keeps the place of key 1, while removing 5 and setting it again moves it to the
    // end: 5, 1, 3 becomes 1, 3, 5.
    dictionary->setObject(Integer::create(11), 1);
    dictionary->removeObjectForKey(5);
    dictionary->setObject(Integer::create(50), 5);
    EXPECT_EQ(dictionary->keys(), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(dictionary->objectForKeyAs<Integer>(1)->getValue(), 11);
    EXPECT_EQ(dictionary->objectForKey(2), nullptr);
    // Setting null removes the entry, so the three keys become two.
    dictionary->setObject(nullptr, 3);
    EXPECT_EQ(dictionary->count(), 2);
}

TEST(StringTest, FormatsAndConverts)
{
    AutoreleasePool pool;
    String* s = String::createWithFormat("%s%d", "x", -12);
    EXPECT_EQ(s->str(), "x-12");
    EXPECT_EQ(String::create("42abc")->intValue(), 42);
    EXPECT_EQ(String::create("x")->intValue(), 0);
    // Values out of range stop at the nearest limit of int instead of wrapping.
    EXPECT_EQ(String::create("99999999999")->intValue(), 2147483647);
    EXPECT_EQ(String::create("-99999999999")->intValue(), -2147483648);
    EXPECT_TRUE(String::create("true")->boolValue());
    EXPECT_FALSE(String::create("0")->boolValue());
    EXPECT_TRUE(s->isEqual(String::create("x-12")));
    EXPECT_FALSE(s->isEqual(Integer::create(1)));
}

TEST(IntegerTest, ValueOfSharesTheSmallValuesAndMakesTheRestAnew)
{
    std::size_t before;
    {
        AutoreleasePool pool;
        Integer::valueOf(0); // the shared objects exist from here on
        before = Ref::liveObjectCount();
        for (int value = Integer::minShared; value <= Integer::maxShared; ++value) {
            SCOPED_TRACE(value);
            Integer* shared = Integer::valueOf(value);
            EXPECT_EQ(shared->getValue(), value);
            EXPECT_EQ(Integer::valueOf(value), shared);
            EXPECT_NE(Integer::create(value), shared) << "create always makes a new object";
        }
        // The neighbours of the shared range, then the smallest int, written as a subtraction
        // because 2147483648 does not fit in an int.
        for (int value : {Integer::minShared - 1, Integer::maxShared + 1, -2147483647 - 1, 1 << 20}) {
            SCOPED_TRACE(value);
            EXPECT_EQ(Integer::valueOf(value)->getValue(), value);
            // The pool keeps both objects alive during the comparison, so a reused address cannot
            // make them look equal.
            EXPECT_NE(Integer::valueOf(value), Integer::valueOf(value));
        }
    }
    // The shared objects outlive the pool without counting as live objects:
    // a leak check around a test that uses them stays balanced.
    EXPECT_EQ(Ref::liveObjectCount(), before);
    RefPtr<Integer> held = Integer::valueOf(9);
    EXPECT_EQ(held->getValue(), 9);
}
