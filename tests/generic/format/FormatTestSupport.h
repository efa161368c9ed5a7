#pragma once

// Helpers the record tests share.

#include "engine/base/Array.h"
#include "engine/base/String.h"

#include <gtest/gtest.h>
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

// Reads `xml` into `record`, a fresh record, and checks that the read fails
// with the text `expected`. The record is left for the caller to check what
// the failed read kept.
template <typename Record>
void expectReadFailsWith(Record* record, const char* xml, const char* expected)
{
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(xml));
    engine::String* error = nullptr;
    EXPECT_FALSE(record->fromXML(document.first_child(), &error));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->str(), expected);
}

} // namespace format_testing
