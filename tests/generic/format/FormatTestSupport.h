#pragma once

// Helpers the record tests share.

#include "engine/base/Array.h"
#include "engine/base/String.h"

#include <pugixml.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace format_testing {

// The texts of an array of engine::String, in order.
inline std::vector<std::string> texts(const engine::Array* array)
{
    std::vector<std::string> result;
    for (const auto& object : *array)
        result.push_back(static_cast<engine::String*>(object.get())->str());
    return result;
}

// `node` and what it holds as written without indentation or line breaks
// (a document: its children).
inline std::string written(const pugi::xml_node& node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

} // namespace format_testing
