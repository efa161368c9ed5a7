/*
 * Converts between UTF-8 and UTF-16 and checks or repairs UTF-8, one character at a time.
 * Everything that reads UTF-8 rests on one strict decoder, which reports how many bytes to advance
 * and never reports 0, so the loops adding that length always end. Everything that re-encodes goes
 * through one encoder with no checks of its own, which is what lets a lone surrogate pass.
 */
#include "host/Utf8.h"

#include <cstdint>

namespace host {

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

// Decodes one UTF-8 sequence at `text[at]`; returns the code point and sets
// `length` to the bytes it used. An invalid sequence gives U+FFFD and a
// length of 1, and `valid` false.
char32_t decodeOne(std::string_view text, std::size_t at, std::size_t& length, bool& valid)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    length = 1;
    valid = false;
    if (lead < 0x80) {
        valid = true;
        return lead;
    }
    // The lead byte's high bits tell how many continuation bytes follow, and its low bits start
    // the value. `minimum` is the smallest value that needs this length: C0 80 decodes to 0, below
    // 0x80, and is refused as overlong.
    std::size_t needed;
    char32_t value;
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        needed = 1, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        needed = 2, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        needed = 3, value = lead & 0x07, minimum = 0x10000;
    } else {
        return replacementCharacter;
    }
    // The last byte is at `at + needed`, so a sequence cut off by the end of the text is refused
    // before anything past it is read.
    if (at + needed >= text.size())
        return replacementCharacter;
    for (std::size_t i = 1; i <= needed; ++i) {
        unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80)
            return replacementCharacter;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return replacementCharacter;
    // Raised only on success. After a failure the caller moves one byte and tries again there, so
    // the encoded surrogate ED A0 80 gives three replacement characters.
    length = needed + 1;
    valid = true;
    return value;
}

void appendUtf8(std::string& out, char32_t value)
{
    if (value < 0x80) {
        out += static_cast<char>(value);
    } else if (value < 0x800) {
        out += static_cast<char>(0xC0 | (value >> 6));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        out += static_cast<char>(0xE0 | (value >> 12));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (value >> 18));
        out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    }
}

} // namespace

std::u16string utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    // An upper bound: no sequence gives more UTF-16 units than it has bytes.
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t length;
        bool valid;
        char32_t value = decodeOne(utf8, at, length, valid);
        at += length;
        if (value >= 0x10000) {
            // Leaves 20 bits, ten for each surrogate: U+1F600 becomes 0xF600, then D83D and DE00.
            value -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (value >> 10));
            out += static_cast<char16_t>(0xDC00 + (value & 0x3FF));
        } else {
            out += static_cast<char16_t>(value);
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t at = 0; at < utf16.size(); ++at) {
        char32_t unit = utf16[at];
        bool high = unit >= 0xD800 && unit <= 0xDBFF;
        if (high && at + 1 < utf16.size() && utf16[at + 1] >= 0xDC00 && utf16[at + 1] <= 0xDFFF) {
            // Moves the index onto the low half, so the loop does not write it again as a lone
            // surrogate.
            char32_t low = utf16[++at];
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else {
            // Lone surrogates go through as three bytes on purpose (see the header).
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::string toValidUtf8(std::string_view text)
{
    if (isValidUtf8(text))
        return std::string(text);
    std::string out;
    // Only an estimate: an invalid byte grows to the three bytes EF BF BD.
    out.reserve(text.size() + text.size() / 2);
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length;
        bool valid;
        char32_t value = decodeOne(text, at, length, valid);
        if (valid)
            out.append(text, at, length);
        else
            appendUtf8(out, value);
        at += length;
    }
    return out;
}

bool isValidUtf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length;
        bool valid;
        decodeOne(text, at, length, valid);
        if (!valid)
            return false;
        at += length;
    }
    return true;
}

} // namespace host
