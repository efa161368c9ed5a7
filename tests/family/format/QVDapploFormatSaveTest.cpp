/*
 * Covers reading and writing of QVDapploFormatSave: the header fields, the solution grid, the
 * error texts, and a round trip through XML. readSave loads a fixture and passes its root element
 * to fromXML, handing back the verdict and the message separately. The round trip builds a save in
 * memory, writes it into a pugixml node and reads that same node into a second save. The remaining
 * tests pin down two quiet cases, a null root element and a null grid.
 */
#include "family/format/QVDapploFormatSave.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "tests/generic/format/FormatTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using format_testing::written;

namespace {

using testing_support::fixturePath;
using testing_support::readWholeFile;

// The return value is the verdict of fromXML. errorText is overwritten on every call, with empty
// text when no error was set, so a message from an earlier read cannot linger in it.
bool readSave(QVDapploFormatSave* save, const std::string& path, std::string* errorText)
{
    std::string text = readWholeFile(path);
    pugi::xml_document document;
    document.load_buffer(text.data(), text.size());
    engine::String* error = nullptr;
    bool ok = save->fromXML(document.document_element(), &error);
    *errorText = error ? error->str() : "";
    return ok;
}

TEST(QVDapploFormatSaveTest, ReadsHeaderAndCellGrid)
{
    engine::AutoreleasePool pool;
    QVDapploFormatSave* save = QVDapploFormatSave::create();
    std::string error;
    ASSERT_TRUE(readSave(save, fixturePath("format/save-good-3x3.xml"), &error)) << error;
    EXPECT_EQ(save->getSerial()->str(), "0007");
    EXPECT_EQ(save->getMemberRef()->str(), "m1");
    EXPECT_EQ(save->getTotal(), 100);
    // Fatal on purpose: the next line takes row 0 and must not run on a grid without rows.
    ASSERT_EQ(save->getSolution()->getRows()->count(), 3);
    EXPECT_EQ(save->getSolution()->getRows()->at<QVGenFormatRow>(0)->getCells()->count(), 3);
}

TEST(QVDapploFormatSaveTest, NoRootElementReadsNothingAndSucceeds)
{
    engine::AutoreleasePool pool;
    QVDapploFormatSave* save = QVDapploFormatSave::create();
    engine::String* error = nullptr;
    // A default-constructed xml_node is a null handle. Reading it counts as success but fills
    // nothing, so a true result does not prove that fields such as the serial are set; the serial
    // is still null here.
    EXPECT_TRUE(save->fromXML(pugi::xml_node(), &error));
    EXPECT_EQ(error, nullptr);
    EXPECT_EQ(save->getSerial(), nullptr);
}

TEST(QVDapploFormatSaveTest, FailuresNameTheMissingElement)
{
    struct Case {
        const char* file;
        const char* error;
        int total; // read before the failure, so kept
    } cases[] = {
        {"save-no-flags.xml", "generic/format/QVGenFormatSave::fromXML: flags empty", 100},
        {"save-cleared.xml", "QVDapploFormatSave::fromXML: solution empty", 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.file);
        engine::AutoreleasePool pool;
        QVDapploFormatSave* save = QVDapploFormatSave::create();
        std::string error;
        EXPECT_FALSE(readSave(save, fixturePath(std::string("format/") + row.file), &error));
        EXPECT_EQ(error, row.error);
        // A failed read is not rolled back. With save-no-flags.xml the total is already 100 when
        // the missing flags are noticed, so a save that returned false can be partly filled.
        EXPECT_EQ(save->getTotal(), row.total);
    }
}

// The member reference is deliberately left unset, so the test also covers writing an absent
// string: toXML still succeeds, and the copy reads back empty text instead of null.
TEST(QVDapploFormatSaveTest, WrittenSaveReadsBackTheSame)
{
    engine::AutoreleasePool pool;
    QVDapploFormatSave* save = QVDapploFormatSave::create();
    save->setFirstSave(engine::String::create("2024-03-05T17:04:09Z"));
    save->setLastSave(engine::String::create("2024-03-05T17:05:00Z"));
    save->setFamilyRef(engine::String::create("abc"));
    save->setVariantRef(engine::String::create("x"));
    save->setSerial(engine::String::create("0007"));
    save->setTotal(51);
    for (int r = 0; r < 2; ++r) {
        engine::Array* cells = engine::Array::create();
        // Row 0 gets 1 0 -1 and row 1 the negated values -1 0 1. The rows differ, so swapped rows
        // or reversed cells would show in the written text.
        for (int value : {1, 0, -1})
            cells->addObject(engine::Integer::create(r == 0 ? value : -value));
        save->getSolution()->getRows()->addObject(QVGenFormatRow::create(cells));
    }
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(QVGenFormatSave::rootName);
    EXPECT_TRUE(save->toXML(root));
    // The rows were created from their cells alone, so the y attributes 0 and 1 must match the
    // order in which the rows were added.
    EXPECT_EQ(written(root.child("data")),
              R"(<data><solution><row y="0">1 0 -1</row><row y="1">-1 0 1</row></solution></data>)");

    // A fresh object, so the values checked below can have come from nowhere but the XML.
    QVDapploFormatSave* copy = QVDapploFormatSave::create();
    engine::String* error = nullptr;
    ASSERT_TRUE(copy->fromXML(root, &error));
    EXPECT_EQ(copy->getFirstSave()->str(), "2024-03-05T17:04:09Z");
    EXPECT_EQ(copy->getTotal(), 51);
    EXPECT_EQ(copy->getMemberRef()->str(), "");
    ASSERT_EQ(copy->getSolution()->getRows()->count(), 2);
    EXPECT_EQ(QVGenFormatRow::cellIntValue(copy->getSolution()->getRows()->at<QVGenFormatRow>(1)->getCells()->objectAtIndex(0)),
              -1);
}

TEST(QVDapploFormatSaveTest, SetSolutionIgnoresNull)
{
    engine::AutoreleasePool pool;
    QVDapploFormatSave* save = QVDapploFormatSave::create();
    QVGenFormatGrid* grid = QVGenFormatGrid::create();
    save->setSolution(grid);
    save->setSolution(nullptr);
    // Compares pointers: the save must still hold the very grid it was given, not an empty
    // replacement or a copy.
    EXPECT_EQ(save->getSolution(), grid);
}

} // namespace
