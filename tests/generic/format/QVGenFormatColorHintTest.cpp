/*
 * Checks a record that takes a position and a colour number from three required attributes. The
 * read is all or nothing: fromXML() succeeds with the three values, or names a missing attribute
 * and leaves the fresh record at its defaults.
 */
#include "generic/format/QVGenFormatColorHint.h"

#include "engine/base/AutoreleasePool.h"
#include "tests/generic/format/FormatTestSupport.h"

#include <gtest/gtest.h>

using format_testing::expectReadFailsWith;

namespace {

TEST(QVGenFormatColorHintTest, ReadsAllThreeAttributes)
{
    engine::AutoreleasePool pool;
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<colorHint x="2" y="5" color="3"/>)"));
    QVGenFormatColorHint* hint = QVGenFormatColorHint::create();
    engine::String* error = nullptr;
    ASSERT_TRUE(hint->fromXML(document.first_child(), &error));
    EXPECT_EQ(hint->getX(), 2);
    EXPECT_EQ(hint->getY(), 5);
    EXPECT_EQ(hint->getColor(), 3);
}

TEST(QVGenFormatColorHintTest, MissingAttributeFailsAndChangesNothing)
{
    struct Row {
        const char* name;
        const char* xml;
        const char* error;
    } rows[] = {
        {"no x", R"(<colorHint y="5" color="3"/>)", "generic/format/QVGenFormatColorHint::fromXML: x empty"},
        {"nothing: x first", R"(<colorHint/>)", "generic/format/QVGenFormatColorHint::fromXML: x empty"},
        {"no y", R"(<colorHint x="2" color="3"/>)", "generic/format/QVGenFormatColorHint::fromXML: y empty"},
        {"no color", R"(<colorHint x="2" y="5"/>)", "generic/format/QVGenFormatColorHint::fromXML: color empty"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        engine::AutoreleasePool pool;
        QVGenFormatColorHint* hint = QVGenFormatColorHint::create();
        expectReadFailsWith(hint, row.xml, row.error);
        // The "no color" row supplies good x and y, yet both must still read -1, so nothing may be
        // stored until the three attributes are known to be there. The untouched colour is 0, not
        // -1.
        EXPECT_EQ(hint->getX(), -1);
        EXPECT_EQ(hint->getY(), -1);
        EXPECT_EQ(hint->getColor(), 0);
    }
}

} // namespace
