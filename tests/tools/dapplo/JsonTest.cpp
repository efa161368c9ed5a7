/*
 * Pins the exact text the JSON writer gives. Values are built directly or through json::text, and
 * json::line prints them. The two treat bytes that are not UTF-8 differently: json::text keeps
 * each one recognisable, while the writer puts the replacement character in its place.
 */
#include "tools/dapplo/Json.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

TEST(JsonTest, TextIsEscapedAsJsonRequiresAndStrayBytesStayVisible)
{
    // The NUL is appended as a string of length one, since a literal would end at it. In the stray
    // bytes row, FF becomes U+00FF, which is C3 BF in UTF-8, and the lone C3 becomes U+00C3, which
    // is C3 83.
    struct Case {
        const char* name;
        std::string text;
        const char* json;
    } cases[] = {
        {"plain", "abc", R"("abc")"},
        {"quote and backslash", R"(a"b\c)", R"("a\"b\\c")"},
        {"named controls", "a\nb\tc\rd", R"("a\nb\tc\rd")"},
        {"other controls", std::string("a\x01", 2) + std::string(1, '\0'), R"("a\u0001\u0000")"},
        {"valid UTF-8 kept", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x99\x82", "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x99\x82\""},
        // A byte that is not UTF-8 becomes the character of its number.
        {"stray bytes", "a\xff\xc3", "\"a\xc3\xbf\xc3\x83\""},
        {"overlong form", "\xc0\xaf", "\"\xc3\x80\xc2\xaf\""},
        {"surrogate", "\xed\xa0\x80", "\"\xc3\xad\xc2\xa0\xc2\x80\""},
        {"valid text after a stray byte", "\xff\xc3\xa9", "\"\xc3\xbf\xc3\xa9\""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(json::line(json::text(row.text)), row.json);
    }
}

TEST(JsonTest, LinesKeepTheKeyOrderAndOneSpacing)
{
    // The keys are not in alphabetical order, so a writer that sorts them fails here.
    json::Value line;
    line["id"] = json::text("x\"y");
    line["missing"] = json::textOrNull(nullptr);
    line["width"] = 10;
    line["solved"] = false;
    line["ratio"] = 0.5;
    line["palette"] = json::Value::array({"#FFFFFF", "", -3});
    line["hint"] = json::Value{{"category", -1}};
    EXPECT_EQ(json::line(line), R"({"id": "x\"y", "missing": null, "width": 10, "solved": false, "ratio": 0.5, )"
                                R"("palette": ["#FFFFFF", "", -3], "hint": {"category": -1}})");
    EXPECT_EQ(json::line(json::Value::object()), "{}");
    EXPECT_EQ(json::line(json::Value::array()), "[]");
}

TEST(JsonTest, NumbersThatAreNotFiniteAreNull)
{
    json::Value line;
    line["infinite"] = std::numeric_limits<double>::infinity();
    line["nan"] = std::numeric_limits<double>::quiet_NaN();
    // The largest 64-bit integer must keep its last digit; as a double it would round up to end in
    // 808.
    line["big"] = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(json::line(line), R"({"infinite": null, "nan": null, "big": 9223372036854775807})");
}

TEST(JsonTest, AStringWithStrayBytesPutInDirectlyIsStillWritten)
{
    // Made without json::text: the writer replaces the bytes instead of
    // failing the command.
    EXPECT_EQ(json::line(json::Value("a\xff")), "\"a\xef\xbf\xbd\"");
}

} // namespace
