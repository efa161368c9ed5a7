/*
 * Checks the row and column pair used for places on a board: its defaults, the shared null
 * position, moving, equality and map keys. Positions are heap objects from an autorelease pool, so
 * the tests separate calls that change an object from calls that return another one.
 */
#include "generic/model/QVGenModelPosition.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <climits>

TEST(QVGenModelPositionTest, CreateWithoutArgumentsHoldsMinusOne)
{
    engine::AutoreleasePool pool;
    QVGenModelPosition* position = QVGenModelPosition::create();
    EXPECT_EQ(position->getRow(), -1);
    EXPECT_EQ(position->getCol(), -1);
}

// The null position holds INT_MIN in both fields, so it differs from the -1, -1 of create().
// Because one object is shared, add and the setters must leave it alone, or one caller would move
// it for everybody.
TEST(QVGenModelPositionTest, NullPositionIsOneSharedObjectThatCannotMove)
{
    engine::AutoreleasePool pool;
    QVGenModelPosition* null = QVGenModelPosition::nullPosition();
    EXPECT_EQ(null, QVGenModelPosition::nullPosition());
    EXPECT_TRUE(null->isEqualToPosition(INT_MIN, INT_MIN));
    null->add(1, 1);
    null->setRow(3);
    null->setCol(4);
    EXPECT_TRUE(null->isEqualToPosition(INT_MIN, INT_MIN));
    // Moving a copy of it wraps instead of overflowing.
    EXPECT_EQ(null->offset(-1, 0)->getRow(), INT_MAX);
}

TEST(QVGenModelPositionTest, OffsetMakesANewPositionAndAddMovesInPlace)
{
    engine::AutoreleasePool pool;
    QVGenModelPosition* position = QVGenModelPosition::create(2, 2);
    QVGenModelPosition* moved = position->offset(1, -1);
    EXPECT_TRUE(moved->isEqualToPosition(3, 1));
    EXPECT_TRUE(position->isEqualToPosition(2, 2));
    position->add(1, -1);
    EXPECT_TRUE(position->isEqualToPosition(3, 1));
}

// Row and column are not interchangeable, and null or an object of another type compares unequal
// instead of failing.
TEST(QVGenModelPositionTest, EqualityComparesPlacesOfPositionsOnly)
{
    engine::AutoreleasePool pool;
    QVGenModelPosition* a = QVGenModelPosition::create(3, 7);
    EXPECT_TRUE(a->isEqual(QVGenModelPosition::create(3, 7)));
    EXPECT_FALSE(a->isEqual(QVGenModelPosition::create(7, 3)));
    EXPECT_FALSE(a->isEqual(nullptr));
    EXPECT_FALSE(a->isEqual(engine::Integer::create(3)));
    EXPECT_FALSE(a->isEqualToPosition(nullptr));
    auto copy = engine::RefPtr<QVGenModelPosition>::adopt(a->copy());
    EXPECT_NE(copy.get(), a);
    EXPECT_TRUE(copy->isEqualToPosition(a));
}

// The comma keeps places apart whose digits run together: 1,23 and 12,3.
TEST(QVGenModelPositionTest, MapKeyJoinsRowAndColumnWithAComma)
{
    engine::AutoreleasePool pool;
    EXPECT_EQ(QVGenModelPosition::create(3, 7)->mapKey()->str(), "3,7");
    EXPECT_EQ(QVGenModelPosition::mapKey(-1, 12)->str(), "-1,12");
}
