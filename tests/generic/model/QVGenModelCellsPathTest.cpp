/*
 * Tests an ordered, coloured list of cell numbers that grows and shrinks at both ends. Most
 * expectations compare the whole sequence, which two helpers convert from and to plain vectors.
 * Reversing and joining must give new paths and leave their inputs as they were, while inserting,
 * removing and recolouring change the path itself. Where there is no cell to return, the answer is
 * the noCell constant.
 */
#include "generic/model/QVGenModelCellsPath.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kNoCell = QVGenModelCellsPath::noCell;

// The static_cast checks nothing, so this relies on the path holding Integer objects only, even
// for cells that were supplied as strings.
std::vector<int> cellsOf(const QVGenModelCellsPath* path)
{
    std::vector<int> result;
    for (const auto& object : *path->getCells())
        result.push_back(static_cast<engine::Integer*>(object.get())->getValue());
    return result;
}

// Appends at the tail, so the vector's order is the path's order and its first element becomes the
// head. An empty vector gives an empty path. The caller must have a pool open.
QVGenModelCellsPath* pathOf(const std::vector<int>& cells, uint32_t color = 0x00ff00)
{
    QVGenModelCellsPath* path = QVGenModelCellsPath::create(color);
    for (int cell : cells)
        path->insertTailCell(cell);
    return path;
}

TEST(QVGenModelCellsPathTest, CreatedFromAnArrayHoldsEveryCell)
{
    engine::AutoreleasePool pool;
    engine::Array* cells = engine::Array::create();
    cells->addObject(engine::Integer::create(4));
    cells->addObject(engine::String::create("5"));
    cells->addObject(engine::Array::create()); // neither: skipped
    cells->addObject(engine::String::create("-6"));
    cells->addObject(engine::Integer::create(7));

    // Strings are converted to numbers, sign included, and the nested array leaves no gap: five
    // inputs give four cells, and 7 is still the tail.
    QVGenModelCellsPath* path = QVGenModelCellsPath::create(0x123456, cells);
    EXPECT_EQ(path->getColor(), 0x123456u);
    EXPECT_EQ(cellsOf(path), (std::vector<int>{4, 5, -6, 7}));
    EXPECT_EQ(path->getHead(), 4);
    EXPECT_EQ(path->getTail(), 7);
}

TEST(QVGenModelCellsPathTest, CreatedFromNothingIsEmpty)
{
    engine::AutoreleasePool pool;
    // A null array and an empty one must behave alike.
    const engine::Array* inputs[] = {nullptr, engine::Array::create()};
    for (const engine::Array* cells : inputs) {
        QVGenModelCellsPath* path = QVGenModelCellsPath::create(1, cells);
        EXPECT_EQ(path->getCount(), 0);
        EXPECT_EQ(path->getHead(), kNoCell);
        EXPECT_EQ(path->getTail(), kNoCell);
    }
}

TEST(QVGenModelCellsPathTest, ReverseKeepsEveryCellAndLeavesTheOriginal)
{
    engine::AutoreleasePool pool;
    QVGenModelCellsPath* path = pathOf({1, 2, 3}, 9);
    QVGenModelCellsPath* reversed = path->reverse();
    EXPECT_EQ(cellsOf(reversed), (std::vector<int>{3, 2, 1}));
    // The colour travels with the reversed copy.
    EXPECT_EQ(reversed->getColor(), 9u);
    EXPECT_EQ(cellsOf(path), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(pathOf({})->reverse()->getCount(), 0);
}

TEST(QVGenModelCellsPathTest, ConcatHoldsASharedJunctionOnce)
{
    // The junction is merged only when the first path's tail equals the second's head. {1, 2} and
    // {5, 1} share cell 1, but tail 2 meets head 5, so all four cells stay.
    struct Row {
        const char* name;
        std::vector<int> first;
        std::vector<int> second;
        std::vector<int> joined;
    } rows[] = {
        {"shared junction", {1, 2, 3}, {3, 4, 5}, {1, 2, 3, 4, 5}},
        {"no shared cell", {1, 2}, {7, 8}, {1, 2, 7, 8}},
        {"junction only at the other end", {1, 2}, {5, 1}, {1, 2, 5, 1}},
        {"empty first", {}, {3, 4}, {3, 4}},
        {"empty second", {1, 2}, {}, {1, 2}},
        {"single shared cell", {6}, {6}, {6}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        engine::AutoreleasePool pool;
        QVGenModelCellsPath* first = pathOf(row.first, 0xaa);
        QVGenModelCellsPath* second = pathOf(row.second, 0xbb);
        QVGenModelCellsPath* joined = first->concat(second);
        EXPECT_EQ(cellsOf(joined), row.joined);
        // The colour comes from the path concat is called on, not from its argument.
        EXPECT_EQ(joined->getColor(), 0xaau);
        EXPECT_EQ(cellsOf(first), row.first);
        EXPECT_EQ(cellsOf(second), row.second);
    }
}

TEST(QVGenModelCellsPathTest, ConcatWithNullCopiesThisPath)
{
    engine::AutoreleasePool pool;
    QVGenModelCellsPath* path = pathOf({1, 2});
    // Even with nothing to append the result is a separate object, so callers can count on a new
    // path in each case.
    QVGenModelCellsPath* copy = path->concat(nullptr);
    EXPECT_NE(copy, path);
    EXPECT_EQ(cellsOf(copy), (std::vector<int>{1, 2}));
}

TEST(QVGenModelCellsPathTest, InsertsAndRemovesAtBothEnds)
{
    engine::AutoreleasePool pool;
    QVGenModelCellsPath* path = pathOf({5});
    path->insertHeadCell(4);
    path->insertTailCell(6);
    EXPECT_EQ(cellsOf(path), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(path->removeHeadCell(), 4);
    EXPECT_EQ(path->removeTailCell(), 6);
    EXPECT_EQ(cellsOf(path), (std::vector<int>{5}));
    // The last cell is head and tail at once; taking it from the tail must leave the path empty.
    EXPECT_EQ(path->removeTailCell(), 5);
    EXPECT_EQ(path->getCount(), 0);
}

TEST(QVGenModelCellsPathTest, RemovingFromAnEmptyPathGivesNoCell)
{
    engine::AutoreleasePool pool;
    QVGenModelCellsPath* path = QVGenModelCellsPath::create(0);
    // Removing from an empty path must also leave the count at 0, not below it.
    EXPECT_EQ(path->removeHeadCell(), kNoCell);
    EXPECT_EQ(path->removeTailCell(), kNoCell);
    EXPECT_EQ(path->getCount(), 0);
}

TEST(QVGenModelCellsPathTest, NextAndPrevFollowTheFirstOccurrence)
{
    engine::AutoreleasePool pool;
    // 2 occurs twice: at position 0 and at position 3.
    QVGenModelCellsPath* path = pathOf({2, 7, 8, 2, 9});
    // next(2) uses position 0 and gives 7. prev(2) can't use position 0, which has nothing before
    // it, so it finds the 2 at position 3 and gives the 8 before it. prev(9) gives that same
    // second 2.
    struct Row {
        const char* name;
        int cell;
        int next;
        int prev;
    } rows[] = {
        {"head: prev looks from position 1 on", 2, 7, 8},
        {"middle", 7, 8, 2},
        {"last cell has no next", 9, kNoCell, 2},
        {"absent", 42, kNoCell, kNoCell},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(path->next(row.cell), row.next);
        EXPECT_EQ(path->prev(row.cell), row.prev);
    }
}

TEST(QVGenModelCellsPathTest, ColourCanBeChanged)
{
    engine::AutoreleasePool pool;
    // All 32 bits are set, so a colour cut to 24 bits would show up here.
    QVGenModelCellsPath* path = QVGenModelCellsPath::create(0xffffffffu);
    EXPECT_EQ(path->getColor(), 0xffffffffu);
    path->setColor(3);
    EXPECT_EQ(path->getColor(), 3u);
}

} // namespace
