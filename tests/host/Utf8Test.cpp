/*
 * Checks the conversions between UTF-8 and UTF-16 with well-formed text, malformed bytes and lone
 * surrogates. Malformed UTF-8 is replaced on the way in, but a lone surrogate is not replaced on
 * the way out.
 */
#include "host/Utf8.h"

#include <gtest/gtest.h>

using namespace host;

TEST(Utf8Test, WellFormedTextSurvivesTheRoundTrip)
{
    for (std::string text : {"", "abcx0007", "grüße", "✓ \xF0\x9F\x98\x80 end"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(isValidUtf8(text));
        EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(text)), text);
    }
    // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, go onto 0xD800 and its lower ten,
    // 0x200, onto 0xDC00.
    EXPECT_EQ(utf8ToUtf16("\xF0\x9F\x98\x80"), (std::u16string{0xD83D, 0xDE00}));
}

TEST(Utf8Test, MalformedSequencesAreInvalidAndBecomeReplacementCharacters)
{
    struct Case {
        const char* name;
        std::string text;
        std::u16string utf16;
    };
    // Each bad byte gives one replacement character, not each bad sequence: the two bytes of the
    // cut-off sequence give two, and the four above U+10FFFF give four.
    const Case cases[] = {
        {"stray continuation byte", "a\x80z", u"a\uFFFDz"},
        {"truncated sequence at the end", "a\xE2\x9C", u"a\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead byte", "\xFF", u"\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(isValidUtf8(c.text));
        EXPECT_EQ(utf8ToUtf16(c.text), c.utf16);
        // What the game writes to its files: the same replacements, in UTF-8.
        EXPECT_EQ(toValidUtf8(c.text), utf16ToUtf8(c.utf16));
        EXPECT_TRUE(isValidUtf8(toValidUtf8(c.text)));
    }
}

TEST(Utf8Test, LoneSurrogateStaysInvalidUtf8)
{
    // The surrogate is written as three bytes like any other unit of its size, so the result needs
    // toValidUtf8 where strict UTF-8 is required.
    std::string text = utf16ToUtf8(std::u16string{u'a', 0xD800, u'b'});
    EXPECT_EQ(text, "a\xED\xA0\x80" "b");
    EXPECT_FALSE(isValidUtf8(text));
}
