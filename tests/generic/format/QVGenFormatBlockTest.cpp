/*
 * Checks how a block record fills itself from one XML element: type, sum and position from
 * attributes, cells from the element's text. A fresh block starts unset; fromXML() reads into it
 * and reports failure through its return value and an error string. The tests cover defaults,
 * fallbacks and the order in which missing parts are noticed, since a failed read can leave the
 * block partly filled. Each test opens an AutoreleasePool before it creates a block.
 */
#include "generic/format/QVGenFormatBlock.h"

#include "engine/base/AutoreleasePool.h"
#include "tests/generic/format/FormatTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using format_testing::expectReadFailsWith;
using format_testing::texts;

namespace {

TEST(QVGenFormatBlockTest, StartsUnread)
{
    engine::AutoreleasePool pool;
    QVGenFormatBlock* block = QVGenFormatBlock::create();
    EXPECT_EQ(block->getType(), nullptr);
    EXPECT_EQ(block->getSum(), -1);
    EXPECT_EQ(block->getX(), -1);
    EXPECT_EQ(block->getY(), -1);
    EXPECT_EQ(block->getCells(), nullptr);
}

TEST(QVGenFormatBlockTest, ReadsAttributesAndCells)
{
    engine::AutoreleasePool pool;
    pugi::xml_document document;
    // Leading, trailing and doubled spaces must not yield empty cells: three numbers give exactly
    // three texts.
    ASSERT_TRUE(document.load_string(R"(<block type="cage" sum="12" x="3" y="1"> 4  5 13 </block>)"));
    QVGenFormatBlock* block = QVGenFormatBlock::create();
    engine::String* error = nullptr;
    ASSERT_TRUE(block->fromXML(document.first_child(), &error));
    EXPECT_EQ(error, nullptr);
    EXPECT_EQ(block->getType()->str(), "cage");
    EXPECT_EQ(block->getSum(), 12);
    EXPECT_EQ(block->getX(), 3);
    EXPECT_EQ(block->getY(), 1);
    EXPECT_EQ(texts(block->getCells()), (std::vector<std::string>{"4", "5", "13"}));
}

TEST(QVGenFormatBlockTest, SumFallsBackToValueAndOtherwiseStaysUnset)
{
    struct Row {
        const char* name;
        const char* xml;
        // -1 means that neither attribute was there; a text that is not a number reads as 0, so
        // "many" and a missing sum stay distinguishable.
        int sum;
    } rows[] = {
        {"only value", R"(<block type="t" value="9">1</block>)", 9},
        {"sum wins over value", R"(<block type="t" value="9" sum="4">1</block>)", 4},
        {"neither", R"(<block type="t">1</block>)", -1},
        {"not a number", R"(<block type="t" sum="many">1</block>)", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A pool per row releases that row's autoreleased objects before the next row starts.
        engine::AutoreleasePool pool;
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(row.xml));
        QVGenFormatBlock* block = QVGenFormatBlock::create();
        engine::String* error = nullptr;
        ASSERT_TRUE(block->fromXML(document.first_child(), &error));
        EXPECT_EQ(block->getSum(), row.sum);
        EXPECT_EQ(block->getX(), -1);
        EXPECT_EQ(block->getY(), -1);
    }
}

// The type is checked before the text, so an element lacking both is reported as lacking the type.
TEST(QVGenFormatBlockTest, NamesTheFirstMissingPart)
{
    struct Row {
        const char* name;
        const char* xml;
        const char* error;
    } rows[] = {
        {"no type", R"(<block sum="3">1 2</block>)", "generic/format/QVGenFormatBlock::fromXML: type empty"},
        {"no type nor text", R"(<block/>)", "generic/format/QVGenFormatBlock::fromXML: type empty"},
        {"no text", R"(<block type="t" sum="3"/>)", "generic/format/QVGenFormatBlock::fromXML: text() empty"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        engine::AutoreleasePool pool;
        QVGenFormatBlock* block = QVGenFormatBlock::create();
        expectReadFailsWith(block, row.xml, row.error);
        EXPECT_EQ(block->getCells(), nullptr);
    }
}

TEST(QVGenFormatBlockTest, KeepsWhatWasReadBeforeAMissingText)
{
    engine::AutoreleasePool pool;
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<block type="row" sum="7" x="2"/>)"));
    QVGenFormatBlock* block = QVGenFormatBlock::create();
    engine::String* error = nullptr;
    // The attributes are stored before the text is checked, so a caller that gets false must not
    // take the block as untouched.
    EXPECT_FALSE(block->fromXML(document.first_child(), &error));
    EXPECT_EQ(block->getType()->str(), "row");
    EXPECT_EQ(block->getSum(), 7);
    EXPECT_EQ(block->getX(), 2);
}

} // namespace
