/*
 * Checks that both forms of actionListOf, the one taking a braced list and the one taking an
 * Array, return the given actions in their original order and drop whatever is not an action.
 */
#include "engine/actions/ActionList.h"

#include "engine/actions/DelayTime.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(ActionListTest, KeepsTheActionsInOrderWithoutTheNulls)
{
    AutoreleasePool pool;
    DelayTime* first = DelayTime::create(1);
    DelayTime* second = DelayTime::create(2);
    auto parts = actionListOf({nullptr, first, nullptr, second});
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].get(), first);
    EXPECT_EQ(parts[1].get(), second);
}

TEST(ActionListTest, FromAnArrayKeepsOnlyItsActions)
{
    AutoreleasePool pool;
    DelayTime* first = DelayTime::create(1);
    DelayTime* second = DelayTime::create(2);
    Array* array = Array::create();
    array->addObject(first);
    // An Integer is an object but no action, so the three entries must shrink to two.
    array->addObject(Integer::create(7));
    array->addObject(second);
    auto parts = actionListOf(array);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].get(), first);
    EXPECT_EQ(parts[1].get(), second);
    // The cast picks the overload for arrays; a null array gives an empty list.
    EXPECT_TRUE(actionListOf(static_cast<const Array*>(nullptr)).empty());
}

} // namespace
