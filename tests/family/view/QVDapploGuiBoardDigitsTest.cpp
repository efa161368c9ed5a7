// Where the clue digits land in the picture: rendered by the software
// renderer at several cell sizes, each digit's ink is found and measured
// against its cell.

#include "engine/render/Canvas.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "tests/family/view/QVDapploGuiBoardTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

using dapplo_view_testing::DapploBoardViewTest;

namespace {

// The smallest rectangle, in window pixels, of a digit's ink.
struct InkBox {
    int minX, minY, maxX, maxY;
    float centreX() const { return (minX + maxX + 1) / 2.0f; }
    float centreY() const { return (minY + maxY + 1) / 2.0f; }
};

class QVDapploGuiBoardDigitsTest : public DapploBoardViewTest {
protected:
    // The digits are drawn green over white: a pixel is ink where the green
    // covers at least half of it. Neither the grey grid lines and border nor
    // the red cursor count.
    static constexpr engine::Color3B inkGreen{0, 255, 0};

    // The ink inside the window rectangle (x, y, side, side) of a cell.
    static std::optional<InkBox> inkIn(const engine::Canvas& canvas, int x0, int y0, int side)
    {
        std::optional<InkBox> box;
        for (int y = y0; y < y0 + side; ++y)
            for (int x = x0; x < x0 + side; ++x) {
                engine::Color4B p = canvas.pixelAt(x, y);
                if (p.g - p.r < 128)
                    continue;
                if (!box)
                    box = InkBox{x, y, x, y};
                box->minX = std::min(box->minX, x);
                box->maxX = std::max(box->maxX, x);
                box->minY = std::min(box->minY, y);
                box->maxY = std::max(box->maxY, y);
            }
        return box;
    }
};

TEST_F(QVDapploGuiBoardDigitsTest, EachDigitsInkIsCentredInItsCellAtEveryCellSize)
{
    // The 6 × 6 fixture has one clue of each digit 0 to 9. Each window fits
    // the board (192 points and a 20-point margin) at a zoom that gives the
    // cell size: 1 (digits from the strip of scale 1), 2 and 6.5 (the strip
    // of scale 2, drawn at that size and three and a quarter times larger).
    struct Row {
        int cellPixels;
        engine::Size window;
    };
    const Row rows[] = {
        {32, {232, 400}},
        {64, {424, 800}},
        {208, {1288, 2000}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.cellPixels) + " px cells");
        engine::AutoreleasePool scope;
        engine::Director::shared().setFrameSize(row.window);
        open("view/digits-6x6.xml");
        show();
        ASSERT_FLOAT_EQ(view->getScale() * QVDapploGuiBoard::cellSide, static_cast<float>(row.cellPixels));
        int rows = model->getRowsCount();
        int found = 0;
        for (int cell = 0; cell < model->getCellsCount(); ++cell)
            if (view->getHintSprite(cell))
                view->updateHintCell(cell, inkGreen);

        engine::Canvas canvas(static_cast<int>(row.window.width), static_cast<int>(row.window.height));
        engine::CanvasRenderer renderer(canvas, true);
        engine::Director::shared().setRenderer(&renderer);
        engine::Director::shared().drawScene();
        engine::Director::shared().setRenderer(nullptr);

        const float side = static_cast<float>(row.cellPixels);
        const float tolerance = 0.06f * side;
        for (int cell = 0; cell < model->getCellsCount(); ++cell) {
            int clue = model->getCellHint(cell);
            if (clue < 0)
                continue;
            int r = cell / model->getColsCount(), c = cell % model->getColsCount();
            SCOPED_TRACE("digit " + std::to_string(clue) + " at " + std::to_string(r) + "," + std::to_string(c));
            float x0 = view->getPosition().x + side * static_cast<float>(c);
            float y0 = view->getPosition().y + side * static_cast<float>(rows - 1 - r);
            std::optional<InkBox> ink =
                inkIn(canvas, static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), row.cellPixels);
            ASSERT_TRUE(ink.has_value());
            ++found;
            EXPECT_NEAR(ink->centreX(), x0 + side / 2, tolerance);
            EXPECT_NEAR(ink->centreY(), y0 + side / 2, tolerance);
            // The ink keeps clear of the grid lines around the cell.
            EXPECT_GT(ink->minY, y0 + 1);
            EXPECT_LT(ink->maxY, y0 + side - 2);
        }
        EXPECT_EQ(found, 10);
        engine::Director::shared().reset();
    }
}

} // namespace
