/*
 * Checks how a pugixml document is turned into file text: a declaration, tab indentation and
 * output that stays valid UTF-8 even when a value holds broken bytes.
 */
#include "generic/format/QVGenFormatFileText.h"

#include "host/Utf8.h"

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

TEST(QVGenFormatFileTextTest, InvalidUtf8InAValueIsWrittenAsReplacementCharacters)
{
    // Bytes that came in from a broken file and were kept as they were.
    pugi::xml_document document;
    pugi::xml_node node = document.append_child("history").append_child("node");
    // The bytes ff, fe and c0 cannot occur in UTF-8, and each becomes its own U+FFFD (ef bf bd),
    // three in a row between a and z. The text set next is a valid three-byte character and must
    // pass unchanged.
    node.append_attribute("dataType") = "a\xff\xfe\xc0z";
    node.append_child(pugi::node_pcdata).set_value("\xe2\x82\xac ok");
    std::string text = formatFileText(document);
    EXPECT_NE(text.find("dataType=\"a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz\""), std::string::npos) << text;
    EXPECT_NE(text.find("\xe2\x82\xac ok"), std::string::npos);
    EXPECT_TRUE(host::isValidUtf8(text));
    pugi::xml_document reread;
    EXPECT_TRUE(reread.load_string(text.c_str()));
}

} // namespace
