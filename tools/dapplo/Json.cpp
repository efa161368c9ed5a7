#include "tools/dapplo/Json.h"

#include <cmath>
#include <cstdio>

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

void appendEscapedByte(std::string& out, unsigned char c)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
    out += buffer;
}

} // namespace

std::string quote(std::string_view text)
{
    std::string out = "\"";
    while (!text.empty()) {
        unsigned char c = static_cast<unsigned char>(text[0]);
        std::size_t length = utf8Length(text);
        if (length == 0) {
            appendEscapedByte(out, c);
            length = 1;
        } else if (length > 1) {
            out.append(text.substr(0, length));
        } else if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            appendEscapedByte(out, c);
        } else {
            out += static_cast<char>(c);
        }
        text.remove_prefix(length);
    }
    out += '"';
    return out;
}

void Object::key(std::string_view name)
{
    if (!empty_)
        body_ += ',';
    empty_ = false;
    body_ += quote(name);
    body_ += ':';
}

Object& Object::string(std::string_view name, std::string_view value)
{
    key(name);
    body_ += quote(value);
    return *this;
}

Object& Object::string(std::string_view name, const char* value)
{
    return value ? string(name, std::string_view(value)) : null(name);
}

Object& Object::integer(std::string_view name, std::int64_t value)
{
    key(name);
    body_ += std::to_string(value);
    return *this;
}

Object& Object::number(std::string_view name, double value)
{
    // JSON has no infinities or NaN.
    if (!std::isfinite(value))
        return null(name);
    key(name);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    body_ += buffer;
    return *this;
}

Object& Object::boolean(std::string_view name, bool value)
{
    key(name);
    body_ += value ? "true" : "false";
    return *this;
}

Object& Object::null(std::string_view name)
{
    key(name);
    body_ += "null";
    return *this;
}

Object& Object::raw(std::string_view name, std::string_view json)
{
    key(name);
    body_ += json;
    return *this;
}

void Array::separate()
{
    if (!empty_)
        body_ += ',';
    empty_ = false;
}

Array& Array::string(std::string_view value)
{
    separate();
    body_ += quote(value);
    return *this;
}

Array& Array::integer(std::int64_t value)
{
    separate();
    body_ += std::to_string(value);
    return *this;
}

Array& Array::raw(std::string_view json)
{
    separate();
    body_ += json;
    return *this;
}

} // namespace json
