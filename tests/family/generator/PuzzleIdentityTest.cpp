/*
 * Checks the identity and the creation time that the generator gives a puzzle. One InputHash feeds
 * both the serial number and the guid, so the tests compare the derived strings, not the hash
 * itself. The creation time depends on the process environment, which the last test changes and
 * then puts back.
 */
#include "family/generator/PuzzleIdentity.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

namespace {

using namespace puzzle_generator;

TEST(PuzzleIdentityTest, SerialAndGuidHaveTheirForms)
{
    InputHash hash;
    hash.field("seed").add(std::uint64_t{7});
    EXPECT_TRUE(std::regex_match(serialNumberOf(hash), std::regex("[0-9]{18}")));
    EXPECT_TRUE(std::regex_match(guidOf(hash),
                                 std::regex("[0-9a-f]{8}-[0-9a-f]{4}-8[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
}

TEST(PuzzleIdentityTest, FieldsAreKeptApart)
{
    // Run together, name and value spell abc in both hashes, so the serial numbers differ only if
    // the boundary between the two counts.
    InputHash ab;
    ab.field("a").add("bc");
    InputHash abc;
    abc.field("ab").add("c");
    EXPECT_NE(serialNumberOf(ab), serialNumberOf(abc));
    InputHash same;
    same.field("a").add("bc");
    EXPECT_EQ(guidOf(ab), guidOf(same));
}

TEST(PuzzleIdentityTest, DatesAreUtc)
{
    EXPECT_EQ(isoDateOf(0), "1970-01-01T00:00:00Z");
    // 1700000000 seconds are 19675 full days plus 80000 seconds, and those are 22 hours, 13
    // minutes and 20 seconds.
    EXPECT_EQ(isoDateOf(1700000000), "2023-11-14T22:13:20Z");
}

TEST(PuzzleIdentityTest, SourceDateEpochSetsTheCreationTime)
{
    struct Case {
        const char* value;
        bool ok;
        std::int64_t seconds;
    };
    const Case cases[] = {
        {"1700000000", true, 1700000000},
        {"0", true, 0},
        {"-1", false, 0},
        {"12abc", false, 0},
        {"", false, 0},
        {"99999999999999999999", false, 0},
        {"253402300800", false, 0}, // the year 10000
    };
    const char* saved = std::getenv("SOURCE_DATE_EPOCH");
    // The value is copied because setenv may invalidate the pointer that getenv returned;
    // afterwards saved only tells whether the variable was set.
    std::string previous = saved ? saved : "";
    for (const Case& row : cases) {
        SCOPED_TRACE(row.value);
        setenv("SOURCE_DATE_EPOCH", row.value, 1);
        CreationTime time = creationTime();
        EXPECT_EQ(time.ok, row.ok);
        if (row.ok) {
            EXPECT_EQ(time.seconds, row.seconds);
        } else {
            EXPECT_NE(time.error.find("SOURCE_DATE_EPOCH"), std::string::npos);
        }
    }
    unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_TRUE(creationTime().ok);
    EXPECT_GT(creationTime().seconds, 1700000000);
    if (saved)
        setenv("SOURCE_DATE_EPOCH", previous.c_str(), 1);
}

} // namespace
