/*
 * Checks the save record, which keeps times, a play total, a solved flag and reference texts in a
 * <header> with the children time, flags and code. Reading fails at the first of these elements
 * that is missing, while a missing attribute only gives an empty or zero value. Writing puts the
 * same structure below an element supplied by the caller.
 */
#include "generic/format/QVGenFormatSave.h"

#include "engine/base/AutoreleasePool.h"
#include "tests/generic/format/FormatTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using format_testing::expectReadFailsWith;
using format_testing::written;

namespace {

// Before a read the texts are null, not empty. The URI is only searched for the given part, so the
// rest of it is free to differ.
TEST(QVGenFormatSaveTest, StartsEmpty)
{
    engine::AutoreleasePool pool;
    QVGenFormatSave* save = QVGenFormatSave::create();
    EXPECT_EQ(save->getFirstSave(), nullptr);
    EXPECT_EQ(save->getSerial(), nullptr);
    EXPECT_EQ(save->getTotal(), 0);
    EXPECT_FALSE(save->getSolved());
    EXPECT_NE(std::string(QVGenFormatSave::namespaceUri).rfind("/xsd/puzzle/save"), std::string::npos);
}

// The flag is accepted as yes here, although toXML writes true. The serial is kept as text; as a
// number 0007 would lose its zeros.
TEST(QVGenFormatSaveTest, ReadsTimesFlagsAndCode)
{
    engine::AutoreleasePool pool;
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<s><header>
        <time firstSave="2024-03-05T17:04:09Z" lastSave="2024-03-06T08:00:00Z" total="42"/>
        <flags solved="yes"/>
        <code familyRef="abc" variantRef="x" memberRef="m" serial="0007"/></header></s>)"));
    QVGenFormatSave* save = QVGenFormatSave::create();
    ASSERT_TRUE(save->fromXML(document.first_child(), nullptr));
    EXPECT_EQ(save->getFirstSave()->str(), "2024-03-05T17:04:09Z");
    EXPECT_EQ(save->getLastSave()->str(), "2024-03-06T08:00:00Z");
    EXPECT_EQ(save->getTotal(), 42);
    EXPECT_TRUE(save->getSolved());
    EXPECT_EQ(save->getFamilyRef()->str(), "abc");
    EXPECT_EQ(save->getVariantRef()->str(), "x");
    EXPECT_EQ(save->getMemberRef()->str(), "m");
    EXPECT_EQ(save->getSerial()->str(), "0007");
}

// After a successful read the texts are empty strings instead of the null they start with, so they
// can be used without a null check.
TEST(QVGenFormatSaveTest, MissingAttributesReadAsEmpty)
{
    engine::AutoreleasePool pool;
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string("<s><header><time/><flags/><code/></header></s>"));
    QVGenFormatSave* save = QVGenFormatSave::create();
    ASSERT_TRUE(save->fromXML(document.first_child(), nullptr));
    EXPECT_EQ(save->getFirstSave()->str(), "");
    EXPECT_EQ(save->getSerial()->str(), "");
    EXPECT_EQ(save->getTotal(), 0);
    EXPECT_FALSE(save->getSolved());
}

// The elements are looked for in the order header, time, flags, code, and each is stored before
// the next is sought. The total shows this: it is 9 when flags or code is missing, because time
// was already read, and 0 when the read stops earlier.
TEST(QVGenFormatSaveTest, MissingElementFailsAndKeepsWhatWasRead)
{
    struct Case {
        const char* name;
        const char* xml;
        const char* error;
        int total;
    } cases[] = {
        {"no header", "<s/>", "generic/format/QVGenFormatSave::fromXML: header empty", 0},
        {"no time", "<s><header><flags/><code/></header></s>", "generic/format/QVGenFormatSave::fromXML: time empty",
         0},
        {"no flags", R"(<s><header><time total="9"/><code/></header></s>)",
         "generic/format/QVGenFormatSave::fromXML: flags empty", 9},
        {"no code", R"(<s><header><time total="9"/><flags/></header></s>)",
         "generic/format/QVGenFormatSave::fromXML: code empty", 9},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        engine::AutoreleasePool pool;
        QVGenFormatSave* save = QVGenFormatSave::create();
        expectReadFailsWith(save, row.xml, row.error);
        EXPECT_EQ(save->getTotal(), row.total);
    }
}

// The variant and member references are never set here. Their attributes are still written, with
// empty text, so the set of attributes does not depend on which fields are filled.
TEST(QVGenFormatSaveTest, WritesAttributesInOrderWithEmptyTextForNull)
{
    engine::AutoreleasePool pool;
    QVGenFormatSave* save = QVGenFormatSave::create();
    save->setFirstSave(engine::String::create("a"));
    save->setLastSave(engine::String::create("b"));
    save->setFamilyRef(engine::String::create("abc"));
    save->setSerial(engine::String::create("0007"));
    save->setTotal(61);
    save->setSolved(true);
    pugi::xml_document document;
    EXPECT_TRUE(save->toXML(document.append_child("s")));
    EXPECT_EQ(written(document), R"(<s><header><time firstSave="a" lastSave="b" total="61"/><flags solved="true"/>)"
                                 R"(<code familyRef="abc" variantRef="" memberRef="" serial="0007"/></header></s>)");
}

} // namespace
