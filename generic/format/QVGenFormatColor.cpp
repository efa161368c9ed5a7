/*
 * Turns one colour element into an integer id and a packed colour number. The id is stored before
 * `rgb` is looked up, so a failure there leaves the new id beside the old colour. The number
 * parser has no failure result: text with no leading hexadecimal digit gives 0.
 */
#include "generic/format/QVGenFormatColor.h"

#include "generic/format/QVGenFormatError.h"

namespace {
const char* const kSource = "generic/format/QVGenFormatColor";

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

QVGenFormatColor* QVGenFormatColor::create() { return engine::autoreleased(new QVGenFormatColor()); }

int QVGenFormatColor::getId() const { return id_; }
std::uint32_t QVGenFormatColor::getRgb() const { return rgb_; }

std::uint32_t QVGenFormatColor::parseRgb(const char* text)
{
    // The second character is looked at only after a '0', so an empty text is not read past its
    // terminator.
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text += 2;
    // Unsigned arithmetic wraps, so an over-long number keeps its low 32
    // bits instead of overflowing.
    std::uint32_t value = 0;
    // Each digit moves the earlier ones up four bits: "FF" gives 0xF, then 0xFF. The terminator is
    // no digit either, so it ends the loop.
    for (int digit; (digit = hexDigit(*text)) >= 0; ++text)
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    return value;
}

bool QVGenFormatColor::fromXML(pugi::xml_node node, engine::String** error)
{
    pugi::xml_attribute id = node.attribute("id");
    if (!id)
        return formatMissing(error, kSource, "fromXML", "id");
    id_ = id.as_int();
    pugi::xml_attribute rgb = node.attribute("rgb");
    if (!rgb)
        return formatMissing(error, kSource, "fromXML", "rgb");
    rgb_ = parseRgb(rgb.value());
    return true;
}
