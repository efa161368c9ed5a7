#include "tests/family/view/QVDapploGuiBoardTestSupport.h"

#include <gtest/gtest.h>

using dapplo_view_testing::DapploBoardViewTest;

namespace {

using QVDapploGuiBoardTest = DapploBoardViewTest;

TEST_F(QVDapploGuiBoardTest, FixtureShowsTheFiveByFivePuzzleInARunningScene)
{
    ASSERT_NE(show(), nullptr);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getRowsCount(), 5);
    EXPECT_EQ(model->getColsCount(), 5);
    EXPECT_EQ(model->getCellHint(cellAt(2, 2)), 7);
    EXPECT_TRUE(view->isRunning());
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->getModelBoard(), model);
}

} // namespace
