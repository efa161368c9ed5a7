#include "tools/dapplo/Json.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

TEST(JsonTest, QuoteEscapesWhatJsonRequires)
{
    struct Case {
        const char* name;
        std::string text;
        const char* json;
    } cases[] = {
        {"plain", "abc", R"("abc")"},
        {"quote and backslash", R"(a"b\c)", R"("a\"b\\c")"},
        {"named controls", "a\nb\tc\rd", R"("a\nb\tc\rd")"},
        {"other controls", std::string("a\x01", 2) + std::string(1, '\0') + "\x7f", R"("a\u0001\u0000\u007f")"},
        {"valid UTF-8 kept", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x99\x82", "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x99\x82\""},
        {"stray bytes", "a\xff\xc3", R"("a\u00ff\u00c3")"},
        {"overlong form", "\xc0\xaf", R"("\u00c0\u00af")"},
        {"surrogate", "\xed\xa0\x80", R"("\u00ed\u00a0\u0080")"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(json::quote(row.text), row.json);
    }
}

TEST(JsonTest, ObjectsAndArraysJoinTheirFields)
{
    json::Array colors;
    colors.string("#FFFFFF").string("").integer(-3);
    json::Object object;
    object.string("id", "x\"y")
        .string("missing", static_cast<const char*>(nullptr))
        .integer("width", 10)
        .boolean("solved", false)
        .number("ratio", 0.5)
        .number("bad", std::numeric_limits<double>::infinity())
        .raw("palette", colors.str());
    EXPECT_EQ(object.str(), R"({"id":"x\"y","missing":null,"width":10,"solved":false,"ratio":0.5,"bad":null,)"
                            R"("palette":["#FFFFFF","",-3]})");
    EXPECT_EQ(json::Object().str(), "{}");
    EXPECT_EQ(json::Array().str(), "[]");
}

} // namespace
