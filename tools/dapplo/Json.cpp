#include "tools/dapplo/Json.h"

#include "host/Utf8.h"

#include <cstdint>

namespace json {

namespace {

// Length of the valid UTF-8 sequence at the start of `text`, 0 if the first
// byte does not begin one. Overlong forms, surrogates and values above
// U+10FFFF are invalid.
std::size_t utf8Length(std::string_view text)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char first = byte(0);
    std::size_t length;
    std::uint32_t code;
    if (first < 0x80)
        return 1;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        code = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        code = first & 0x0F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        code = first & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
        (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
        return 0;
    return length;
}

void appendLine(std::string& out, const Value& value)
{
    if (value.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            if (!first)
                out += ", ";
            first = false;
            out += Value(key).dump();
            out += ": ";
            appendLine(out, member);
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const Value& element : value) {
            if (!first)
                out += ", ";
            first = false;
            appendLine(out, element);
        }
        out += ']';
    } else {
        // Scalars: nlohmann writes non-finite numbers as null. Strings made
        // without json::text may still hold stray bytes; they are replaced
        // rather than thrown over.
        out += value.dump(-1, ' ', false, Value::error_handler_t::replace);
    }
}

} // namespace

std::string line(const Value& value)
{
    std::string out;
    appendLine(out, value);
    return out;
}

Value text(std::string_view text)
{
    if (host::isValidUtf8(text))
        return std::string(text);
    std::string valid;
    valid.reserve(text.size() + 8);
    while (!text.empty()) {
        std::size_t length = utf8Length(text);
        if (length == 0) {
            // The byte's own number as a character: two bytes in UTF-8.
            unsigned char byte = static_cast<unsigned char>(text[0]);
            valid += static_cast<char>(0xC0 | (byte >> 6));
            valid += static_cast<char>(0x80 | (byte & 0x3F));
            length = 1;
        } else {
            valid.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return valid;
}

Value textOrNull(const char* value) { return value ? text(value) : Value(nullptr); }

} // namespace json
