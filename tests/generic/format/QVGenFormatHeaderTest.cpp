/*
 * Checks the header record, which combines text fields, a format version, a code and named
 * properties, together with the difficulty names and the puzzle that holds a header. The version
 * and code have their own readers, whose errors come back through the header's fromXML(), while
 * absent text fields and properties become empty values. Difficulty and name are taken from the
 * properties, and the difficulty number then selects a display name. The puzzle in turn refuses a
 * document without a header element.
 */
#include "generic/format/QVGenFormatDifficulty.h"
#include "generic/format/QVGenFormatHeader.h"
#include "generic/format/QVGenFormatPuzzle.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "tests/generic/format/FormatTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using format_testing::expectReadFailsWith;

namespace {

// Names repeat within a kind (difficulty, name) and across kinds (size), so taking the first or
// the last of a name gives different results.
const char* const kFullHeader = R"(<header>
  <guid>g-1</guid><serialNumber>0007</serialNumber>
  <builderVersion>b 2</builderVersion><creationDate>2026-01-01</creationDate>
  <formatVersion major="1" minor="2"/>
  <code family="abc" variant="x" model="std"/>
  <properties>
    <numeric name="difficulty" value="5"/>
    <numeric name="difficulty" value="6"/>
    <numeric name="size" value="9"/>
    <text name="name">First</text>
    <text name="name">Second</text>
    <text name="size">big</text>
  </properties>
</header>)";

TEST(QVGenFormatHeaderTest, ReadsEveryField)
{
    engine::AutoreleasePool pool;
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(kFullHeader));
    QVGenFormatHeader* header = QVGenFormatHeader::create();
    engine::String* error = nullptr;
    ASSERT_TRUE(header->fromXML(document.first_child(), &error));
    EXPECT_EQ(header->getGuid()->str(), "g-1");
    // The serial number is kept as text, so its leading zeros survive.
    EXPECT_EQ(header->getSerialNumber()->str(), "0007");
    EXPECT_EQ(header->getBuilderVersion()->str(), "b 2");
    EXPECT_EQ(header->getCreationDate()->str(), "2026-01-01");
    EXPECT_EQ(header->getFormatVersion()->getMajor(), 1);
    EXPECT_EQ(header->getFormatVersion()->getMinor(), 2);
    EXPECT_EQ(header->getCode()->getFamily()->str(), "abc");
    EXPECT_EQ(header->getCode()->getVariant()->str(), "x");
    EXPECT_EQ(header->getCode()->getModel()->str(), "std");
    // The first property of a name gives the difficulty and the name ...
    EXPECT_EQ(header->getDifficulty(), 5);
    EXPECT_EQ(header->getName()->str(), "First");
    // ... while the map keeps the last, and text replaces numeric.
    engine::Dictionary* properties = header->getProperties();
    // The map is left with the last difficulty, 6, so it can differ from getDifficulty(), which is
    // 5.
    EXPECT_EQ(properties->objectForKeyAs<engine::Integer>("difficulty")->getValue(), 6);
    EXPECT_EQ(properties->objectForKeyAs<engine::String>("name")->str(), "Second");
    // The value changes class from Integer to String here, so the cast has to follow the last
    // element of that name.
    EXPECT_EQ(properties->objectForKeyAs<engine::String>("size")->str(), "big");
    // A key keeps the place of its first insertion: size stays second although its text value came
    // last.
    EXPECT_EQ(properties->keys(), (std::vector<std::string>{"difficulty", "size", "name"}));
}

TEST(QVGenFormatHeaderTest, OptionalPartsDefaultToEmpty)
{
    engine::AutoreleasePool pool;
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<header><formatVersion major="1" minor="0"/>
        <code family="f" variant="v" model="m"/></header>)"));
    QVGenFormatHeader* header = QVGenFormatHeader::create();
    // Null means that nothing was read yet; after a successful read without the element the field
    // is an empty string instead.
    EXPECT_EQ(header->getGuid(), nullptr);
    // The error pointer may be null when the caller does not want the text.
    ASSERT_TRUE(header->fromXML(document.first_child(), nullptr));
    EXPECT_EQ(header->getGuid()->str(), "");
    EXPECT_EQ(header->getSerialNumber()->str(), "");
    EXPECT_EQ(header->getName()->str(), "");
    EXPECT_EQ(header->getDifficulty(), 0);
    EXPECT_TRUE(header->getProperties()->empty());
}

TEST(QVGenFormatHeaderTest, IncompleteVersionOrCodeFails)
{
    // A missing element is reported like one without its first attribute: no formatVersion gives
    // "major empty" and no code gives "family empty".
    struct Case {
        const char* name;
        const char* xml;
        const char* error;
    } cases[] = {
        {"no formatVersion", R"(<header><code family="f" variant="v" model="m"/></header>)",
         "generic/format/QVGenFormatVersion::fromXML: major empty"},
        {"no minor", R"(<header><formatVersion major="1"/><code family="f" variant="v" model="m"/></header>)",
         "generic/format/QVGenFormatVersion::fromXML: minor empty"},
        {"no code", R"(<header><formatVersion major="1" minor="0"/></header>)",
         "generic/format/QVGenFormatCode::fromXML: family empty"},
        {"no variant", R"(<header><formatVersion major="1" minor="0"/><code family="f" model="m"/></header>)",
         "generic/format/QVGenFormatCode::fromXML: variant empty"},
        {"no model", R"(<header><formatVersion major="1" minor="0"/><code family="f" variant="v"/></header>)",
         "generic/format/QVGenFormatCode::fromXML: model empty"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        engine::AutoreleasePool pool;
        expectReadFailsWith(QVGenFormatHeader::create(), row.xml, row.error);
    }
}

TEST(QVGenFormatHeaderTest, DifficultyNameOnlyForOneToSeven)
{
    // 0 gives an empty name here, although the table has an entry at index 0; 8 and -3, which lie
    // outside the table, give the same.
    struct Case {
        int value;
        const char* name;
    } cases[] = {{0, ""}, {1, "Ultra easy"}, {5, "Medium plus"}, {7, "Very hard"}, {8, ""}, {-3, ""}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.value);
        engine::AutoreleasePool pool;
        std::string xml = "<header><formatVersion major='1' minor='0'/><code family='f' variant='v' model='m'/>"
                          "<properties><numeric name='difficulty' value='" +
                          std::to_string(row.value) + "'/></properties></header>";
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(xml.c_str()));
        QVGenFormatHeader* header = QVGenFormatHeader::create();
        ASSERT_TRUE(header->fromXML(document.first_child(), nullptr));
        EXPECT_EQ(header->getDifficultyName()->str(), row.name);
    }
}

TEST(QVGenFormatHeaderTest, DifficultyTableHoldsEightNames)
{
    engine::AutoreleasePool pool;
    EXPECT_EQ(QVGenFormatDifficulty::getMinValue(), 1);
    EXPECT_EQ(QVGenFormatDifficulty::getMaxValue(), 7);
    engine::Array* names = QVGenFormatDifficulty::getNames();
    // Values index the table directly, so a maximum of 7 needs eight entries, with index 0 below
    // the minimum.
    ASSERT_EQ(names->count(), 8);
    EXPECT_EQ(names->at<engine::String>(0)->str(), "Not available");
    EXPECT_EQ(names->at<engine::String>(4)->str(), "Medium");
    // The second call gives the same array, so a change made through one pointer shows to other
    // callers.
    EXPECT_EQ(QVGenFormatDifficulty::getNames(), names);
}

TEST(QVGenFormatHeaderTest, GenericPuzzleNeedsAHeaderAndHasNoData)
{
    engine::AutoreleasePool pool;
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string("<puzzle><data/></puzzle>"));
    QVGenFormatPuzzle* puzzle = QVGenFormatPuzzle::create();
    // Before a read the data is null but the header object already exists, so a header that is not
    // null does not prove that one was read.
    EXPECT_EQ(puzzle->getData(), nullptr);
    ASSERT_NE(puzzle->getHeader(), nullptr);
    engine::String* error = nullptr;
    EXPECT_FALSE(puzzle->fromXML(document.first_child(), &error));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->str(), "generic/format/QVGenFormatPuzzle::fromXML: header empty");
    // An empty document (a file that did not parse) fails the same way.
    EXPECT_FALSE(puzzle->fromXML(pugi::xml_node(), &error));
    EXPECT_EQ(error->str(), "generic/format/QVGenFormatPuzzle::fromXML: header empty");
}

} // namespace
