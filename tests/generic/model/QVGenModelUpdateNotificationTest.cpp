/*
 * Checks that an update notification hands back the very objects it was given. Without cell
 * arguments the index is -1 and both values are null, which lets a receiver tell a general event
 * from a change of one cell.
 */
#include "generic/model/QVGenModelUpdateNotification.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Array.h"
#include "engine/base/Integer.h"

#include <gtest/gtest.h>

TEST(QVGenModelUpdateNotificationTest, CarriesNameSenderCellAndValues)
{
    engine::AutoreleasePool pool;
    engine::Ref* sender = engine::Array::create();
    auto* plain = QVGenModelUpdateNotification::create("modelboard_solved", sender);
    EXPECT_EQ(plain->getName()->str(), "modelboard_solved");
    EXPECT_EQ(plain->getSender(), sender);
    EXPECT_EQ(plain->getCellIndex(), -1);
    EXPECT_EQ(plain->getOldValue(), nullptr);
    EXPECT_EQ(plain->getNewValue(), nullptr);

    engine::Integer* oldValue = engine::Integer::create(-1);
    engine::Integer* newValue = engine::Integer::create(1);
    // The values are compared by pointer below, so an equal copy would not pass.
    auto* cell = QVGenModelUpdateNotification::create("modelboard_cellChanged", sender, 4, oldValue, newValue);
    EXPECT_EQ(cell->getCellIndex(), 4);
    EXPECT_EQ(cell->getOldValue(), oldValue);
    EXPECT_EQ(cell->getNewValue(), newValue);
}
