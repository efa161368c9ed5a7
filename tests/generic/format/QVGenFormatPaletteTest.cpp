/*
 * Checks colours and the palette that collects them. A color element gives an id and a hexadecimal
 * rgb value; the palette orders the colours by id and compares their number with its size
 * attribute. Ids therefore have to run from 0 without gaps or repeats, and errors from a colour's
 * own reader pass through the palette.
 */
#include "generic/format/QVGenFormatPalette.h"

#include "engine/base/AutoreleasePool.h"
#include "tests/generic/format/FormatTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using format_testing::expectReadFailsWith;

namespace {

TEST(QVGenFormatPaletteTest, ColourReadsIdAndHexadecimalRgb)
{
    // Digits are read up to the first character that is not hexadecimal, so "12G4" gives 0x12 and
    // "zz" gives 0. A 0x prefix and lower case are accepted, and nine digits, too many for 32
    // bits, give 0xFFFFFFFF.
    struct Case {
        const char* rgb;
        std::uint32_t value;
    } cases[] = {
        {"FF8800", 0xFF8800}, {"0x00ff10", 0x00FF10}, {"12G4", 0x12}, {"", 0}, {"zz", 0}, {"1FFFFFFFF", 0xFFFFFFFF},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.rgb);
        EXPECT_EQ(QVGenFormatColor::parseRgb(row.rgb), row.value);
    }
    engine::AutoreleasePool pool;
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<color id="3" rgb="0A0B0C"/>)"));
    QVGenFormatColor* color = QVGenFormatColor::create();
    EXPECT_EQ(color->getId(), -1);
    ASSERT_TRUE(color->fromXML(document.first_child(), nullptr));
    EXPECT_EQ(color->getId(), 3);
    EXPECT_EQ(color->getRgb(), 0x0A0B0Cu);
}

TEST(QVGenFormatPaletteTest, PlacesColoursByIdAndChecksTheCount)
{
    engine::AutoreleasePool pool;
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(
        R"(<palette size="3"><color id="1" rgb="1"/><color id="0" rgb="2"/><color id="2" rgb="3"/></palette>)"));
    QVGenFormatPalette* palette = QVGenFormatPalette::create();
    engine::String* error = nullptr;
    ASSERT_TRUE(palette->fromXML(document.first_child(), &error));
    EXPECT_EQ(palette->getSize(), 3);
    std::vector<std::uint32_t> rgbs;
    for (const auto& color : *palette->getColors())
        rgbs.push_back(static_cast<QVGenFormatColor*>(color.get())->getRgb());
    // The ids arrive as 1, 0, 2 with rgb 1, 2, 3, so in id order the values are 2, 1, 3.
    EXPECT_EQ(rgbs, (std::vector<std::uint32_t>{2, 1, 3}));
}

TEST(QVGenFormatPaletteTest, FailuresNameWhatIsWrong)
{
    // A lone colour with id 1 under size 2 is wrong in both place and count, and the place is what
    // gets reported. "many" reads as 0, so it fails on the count, 1 against 0, and not as a
    // missing size.
    struct Case {
        const char* name;
        const char* xml;
        const char* error;
    } cases[] = {
        {"no size", R"(<palette><color id="0" rgb="1"/></palette>)",
         "generic/format/QVGenFormatPalette::fromXML: size empty"},
        {"colour without id", R"(<palette size="1"><color rgb="1"/></palette>)",
         "generic/format/QVGenFormatColor::fromXML: id empty"},
        {"colour without rgb", R"(<palette size="1"><color id="0"/></palette>)",
         "generic/format/QVGenFormatColor::fromXML: rgb empty"},
        {"negative id", R"(<palette size="1"><color id="-1" rgb="1"/></palette>)",
         "generic/format/QVGenFormatPalette::fromXML: color empty"},
        {"id beyond the colours read", R"(<palette size="2"><color id="1" rgb="1"/></palette>)",
         "generic/format/QVGenFormatPalette::fromXML: color empty"},
        {"repeated id", R"(<palette size="2"><color id="0" rgb="1"/><color id="0" rgb="2"/></palette>)",
         "generic/format/QVGenFormatPalette::fromXML: color empty"},
        {"size 3, two colours", R"(<palette size="3"><color id="0" rgb="1"/><color id="1" rgb="2"/></palette>)",
         "generic/format/QVGenFormatPalette::fromXML: 2 colors for size 3"},
        {"size not a number", R"(<palette size="many"><color id="0" rgb="1"/></palette>)",
         "generic/format/QVGenFormatPalette::fromXML: 1 colors for size 0"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        engine::AutoreleasePool pool;
        expectReadFailsWith(QVGenFormatPalette::create(), row.xml, row.error);
    }
}

} // namespace
