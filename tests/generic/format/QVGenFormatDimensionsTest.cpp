/*
 * Checks how the data record reads its dimensions child, driving the dimensions reader through
 * QVGenFormatData::fromXML(). A size is accepted when width and height are both present and within
 * 1 to 1024; otherwise the read fails and both sides stay 0. An error raised by the inner reader
 * reaches the caller with the inner class's name in its text.
 */
#include "generic/format/QVGenFormatData.h"

#include "engine/base/AutoreleasePool.h"

#include <gtest/gtest.h>

namespace {

TEST(QVGenFormatDimensionsTest, KeepsTheSizeOnlyWhenBothSidesAreGood)
{
    // "ten" converts to 0 and so fails the range check, not the presence check, which is why its
    // message says width 0.
    struct Case {
        const char* name;
        const char* xml;
        // A good side is dropped along with a bad one: width 3 with height -2 leaves 0 by 0.
        int width;
        int height;
        const char* error; // null: the read succeeds
    } cases[] = {
        {"ordinary", R"(<data><dimensions width="10" height="8"/></data>)", 10, 8, nullptr},
        {"largest", R"(<data><dimensions width="1024" height="1024"/></data>)", 1024, 1024, nullptr},
        {"no dimensions", R"(<data/>)", 0, 0, "generic/format/QVGenFormatData::fromXML: dimensions empty"},
        {"no width", R"(<data><dimensions height="8"/></data>)", 0, 0,
         "generic/format/QVGenFormatDimensions::fromXML: width empty"},
        {"no height", R"(<data><dimensions width="10"/></data>)", 0, 0,
         "generic/format/QVGenFormatDimensions::fromXML: height empty"},
        {"zero width", R"(<data><dimensions width="0" height="8"/></data>)", 0, 0,
         "generic/format/QVGenFormatDimensions::fromXML: width 0 outside 1..1024"},
        {"not a number", R"(<data><dimensions width="ten" height="8"/></data>)", 0, 0,
         "generic/format/QVGenFormatDimensions::fromXML: width 0 outside 1..1024"},
        {"negative height", R"(<data><dimensions width="3" height="-2"/></data>)", 0, 0,
         "generic/format/QVGenFormatDimensions::fromXML: height -2 outside 1..1024"},
        {"too tall", R"(<data><dimensions width="3" height="1025"/></data>)", 0, 0,
         "generic/format/QVGenFormatDimensions::fromXML: height 1025 outside 1..1024"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        engine::AutoreleasePool pool;
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(row.xml));
        QVGenFormatData* data = QVGenFormatData::create();
        engine::String* error = nullptr;
        EXPECT_EQ(data->fromXML(document.first_child(), &error), row.error == nullptr);
        // getDimensions() must give an object even when the element is missing, as the row without
        // dimensions reads through it too.
        EXPECT_EQ(data->getDimensions()->getWidth(), row.width);
        EXPECT_EQ(data->getDimensions()->getHeight(), row.height);
        if (row.error) {
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(error->str(), row.error);
        }
    }
}

} // namespace
