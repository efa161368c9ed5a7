// A copy of cells that follows its keeper's log of the cells written, against
// the keeper's cells themselves: after writes (some written back to what
// they were), logs dropped, other clues and other sizes, syncs without a
// log, and copies lent out and not given back, it holds the keeper's cells
// and reports exactly the cells whose values it changed.

#include "family/solver/CellChanges.h"
#include "family/solver/CellsMirror.h"
#include "family/solver/SolverCells.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// What a keeper of cells does: writes values and logs them, and begins a
// new epoch where its cells change otherwise.
struct Keeper {
    SolverCells cells;
    std::vector<int> written;
    std::uint64_t epoch = 0;

    void remake(std::mt19937& random, int width, int height)
    {
        cells.width = width;
        cells.height = height;
        cells.hints.assign(static_cast<std::size_t>(width * height), -1);
        cells.values.assign(static_cast<std::size_t>(width * height), -1);
        for (auto& hint : cells.hints)
            hint = static_cast<std::int8_t>(static_cast<int>(random() % 11) - 1);
        for (auto& value : cells.values)
            value = static_cast<std::int8_t>(static_cast<int>(random() % 3) - 1);
        dropLog();
    }
    void write(int index, int value)
    {
        cells.values[static_cast<std::size_t>(index)] = static_cast<std::int8_t>(value);
        written.push_back(index);
    }
    void dropLog()
    {
        epoch = CellChanges::newEpoch();
        written.clear();
    }
    CellChanges changes() const { return {epoch, &written}; }
};

bool sameCells(const SolverCells& a, const SolverCells& b)
{
    return a.width == b.width && a.height == b.height && a.hints == b.hints && a.values == b.values;
}

TEST(CellsMirrorTest, TheCopyIsTheKeepersCellsAndReportsWhatChanged)
{
    std::mt19937 random(4711);
    Keeper keeper;
    keeper.remake(random, 9, 7);
    CellsMirror mirror;
    int followed = 0;
    int remade = 0;
    for (int step = 0; step < 3000; ++step) {
        int roll = static_cast<int>(random() % 100);
        int n = keeper.cells.count();
        std::string what;
        if (roll < 60) {
            // A few writes: a value, or the value the cell has already.
            what = "writes";
            for (int k = static_cast<int>(random() % 6); k > 0; --k) {
                int cell = static_cast<int>(random() % static_cast<unsigned>(n));
                keeper.write(cell, random() % 4 == 0 ? keeper.cells.values[static_cast<std::size_t>(cell)]
                                                     : static_cast<int>(random() % 3) - 1);
            }
        } else if (roll < 66) {
            what = "log dropped";
            keeper.write(static_cast<int>(random() % static_cast<unsigned>(n)), static_cast<int>(random() % 3) - 1);
            keeper.dropLog();
        } else if (roll < 70) {
            what = "remade";
            keeper.remake(random, 9 + static_cast<int>(random() % 2), 7);
        } else if (roll < 73) {
            // Other clues on the same size, values as they were.
            what = "other clues";
            keeper.cells.hints[random() % keeper.cells.hints.size()] ^= 1;
            keeper.dropLog();
        } else if (roll < 76) {
            what = "lent and kept";
            SolverCells gone = mirror.lend();
            (void)gone;
        } else if (roll < 82) {
            what = "lent and given back";
            mirror.giveBack(mirror.lend());
        }
        SCOPED_TRACE("step " + std::to_string(step) + " after " + what);
        SolverCells before = mirror.cells();
        // Now and then a sync without the log, as for cells whose keeper
        // keeps none.
        bool withLog = random() % 8 != 0;
        std::set<int> reported;
        bool same = mirror.sync(keeper.cells, withLog ? keeper.changes() : CellChanges{}, [&](int index) {
            EXPECT_TRUE(reported.insert(index).second) << "cell " << index << " reported twice";
        });
        ASSERT_TRUE(sameCells(mirror.cells(), keeper.cells));
        if (!same) {
            ++remade;
            EXPECT_TRUE(reported.empty());
            continue;
        }
        ++followed;
        ASSERT_TRUE(before.width == keeper.cells.width && before.height == keeper.cells.height &&
                    before.hints == keeper.cells.hints);
        std::set<int> differing;
        for (int k = 0; k < keeper.cells.count(); ++k)
            if (before.values[static_cast<std::size_t>(k)] != keeper.cells.values[static_cast<std::size_t>(k)])
                differing.insert(k);
        EXPECT_EQ(reported, differing);
    }
    EXPECT_GT(followed, 2000);
    EXPECT_GT(remade, 100);
}

} // namespace
