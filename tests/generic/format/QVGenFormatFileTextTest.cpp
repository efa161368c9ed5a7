#include "generic/format/QVGenFormatFileText.h"

#include <gtest/gtest.h>

namespace {

TEST(QVGenFormatFileTextTest, WritesTheDeclarationAndIndentsWithTabs)
{
    pugi::xml_document document;
    pugi::xml_node history = document.append_child("history");
    history.append_attribute("position") = 1;
    history.append_child("node").append_attribute("dataType") = "cell";
    EXPECT_EQ(formatFileText(document), "<?xml version=\"1.0\"?>\n"
                                        "<history position=\"1\">\n"
                                        "\t<node dataType=\"cell\" />\n"
                                        "</history>\n");
}

} // namespace
