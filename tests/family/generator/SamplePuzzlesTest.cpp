#include "family/generator/SamplePuzzles.h"

#include "engine/base/AutoreleasePool.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using namespace puzzle_generator;

// Each bundled sample comes out of its picture byte for byte as it is in
// samples/, under the identity the saves of players already name. After a
// picture changes, DAPPLO_REWRITE_SAMPLES=1 makes this test write the new
// file instead of comparing.
TEST(SamplePuzzles, EachSampleFileComesOutOfItsPictureAsItIsBundled)
{
    struct Identity {
        const char* stem;
        const char* serialNumber;
        const char* guid;
        int clues;
    };
    const Identity identities[] = {
        {"boat-8x8", "0102", "00000066-0000-4000-8000-0000000c533a", 20},
        {"heart-5x5", "0101", "00000065-0000-4000-8000-0000000c344b", 11},
        {"tree-10x10", "0103", "00000067-0000-4000-8000-0000000c7229", 29},
    };
    const bool rewrite = std::getenv("DAPPLO_REWRITE_SAMPLES") != nullptr;
    ASSERT_EQ(samplePuzzles().size(), std::size(identities));
    for (std::size_t i = 0; i < std::size(identities); ++i) {
        const SamplePuzzle& sample = samplePuzzles()[i];
        const Identity& identity = identities[i];
        SCOPED_TRACE(sample.stem);
        engine::AutoreleasePool pool;
        std::string picture =
            testing_support::readWholeFile(testing_support::sourcePath(std::string("samples/pictures/") + sample.stem + ".png"));
        SampleFile file = makeSampleFile(sample, picture);
        ASSERT_TRUE(file.ok) << file.error;
        EXPECT_EQ(sample.stem, std::string(identity.stem));
        EXPECT_EQ(file.puzzle.serialNumber, identity.serialNumber);
        EXPECT_EQ(file.puzzle.guid, identity.guid);
        std::string path = testing_support::sourcePath(std::string("samples/") + sample.stem + ".xml");
        if (rewrite) {
            std::ofstream(path, std::ios::binary) << file.text;
            continue;
        }
        EXPECT_EQ(file.puzzle.clueCount(), identity.clues);
        EXPECT_EQ(file.text, testing_support::readWholeFile(path));
    }
}

// The removal order is the shuffle the samples were first made with
// (Python 3's random.Random(seed).shuffle), pinned for the three seeds and a
// longer list.
TEST(SamplePuzzles, RemovalOrderIsTheShuffleTheSamplesWereMadeWith)
{
    EXPECT_EQ(sampleRemovalOrder(0, 10), (std::vector<int>{7, 8, 1, 5, 3, 4, 2, 0, 9, 6}));
    EXPECT_EQ(sampleRemovalOrder(1, 10), (std::vector<int>{6, 8, 9, 7, 5, 3, 0, 4, 1, 2}));
    EXPECT_EQ(sampleRemovalOrder(2, 10), (std::vector<int>{5, 9, 3, 4, 6, 7, 2, 8, 1, 0}));
    EXPECT_EQ(sampleRemovalOrder(1, 25), (std::vector<int>{10, 20, 24, 21, 23, 5, 22, 13, 16, 9, 11, 17, 0,
                                                           7,  1,  6,  12, 19, 14, 15, 3, 8,  2,  18, 4}));
    EXPECT_TRUE(sampleRemovalOrder(5, 0).empty());
    EXPECT_EQ(sampleRemovalOrder(5, 1), std::vector<int>{0});
}

} // namespace
