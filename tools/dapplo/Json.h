#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A small JSON writer for the commands' output: one object or array built
// field by field, then taken as text. Keys and values are escaped; text that
// is not valid UTF-8 has each stray byte written as \u00XX, so every line a
// command prints stays valid JSON whatever a puzzle file holds.
namespace json {

// The quoted, escaped JSON string of `text`.
std::string quote(std::string_view text);

class Object {
public:
    Object& string(std::string_view key, std::string_view value);
    // Null when `value` is null.
    Object& string(std::string_view key, const char* value);
    Object& integer(std::string_view key, std::int64_t value);
    Object& number(std::string_view key, double value);
    Object& boolean(std::string_view key, bool value);
    Object& null(std::string_view key);
    // `json` must already be valid JSON (a nested object or array).
    Object& raw(std::string_view key, std::string_view json);

    // "{...}" on one line.
    std::string str() const { return "{" + body_ + "}"; }

private:
    void key(std::string_view key);
    std::string body_;
    bool empty_ = true;
};

class Array {
public:
    Array& string(std::string_view value);
    Array& integer(std::int64_t value);
    Array& raw(std::string_view json);

    // "[...]" on one line.
    std::string str() const { return "[" + body_ + "]"; }

private:
    void separate();
    std::string body_;
    bool empty_ = true;
};

} // namespace json
