#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

// The one JSON writer of the desktop host: every command, the scripted host
// included, builds an ordered_json (keys keep the order they were added in)
// and prints it through json::line, so all output has one spacing and one
// escaping.
namespace json {

using Value = nlohmann::ordered_json;

// `value` on one line, spaced as people read it: {"key": value, "k": [1, 2]}.
// Numbers that are not finite are written as null (JSON has no NaN or
// infinity).
std::string line(const Value& value);

// `text` as a JSON string value. A puzzle file or a script may hold bytes
// that are not UTF-8, which the serialiser would refuse: each such byte is
// taken as the character of the same number (U+0080 to U+00FF), so the line
// stays valid JSON and still shows the byte.
Value text(std::string_view text);

// Null for a null pointer, else text(value).
Value textOrNull(const char* value);

} // namespace json
