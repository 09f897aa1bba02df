#include "platform/Text.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(Text, AnsiRoundTripOverAllBytes)
{
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    const std::u16string wide = ansiToWide(all);
    ASSERT_EQ(wide.size(), 256u);
    EXPECT_EQ(wideToAnsi(wide), all);
    // Every byte maps to a distinct character, or the round trip would merge two.
    for (int a = 0; a < 256; ++a) {
        for (int b = a + 1; b < 256; ++b) {
            ASSERT_NE(wide[a], wide[b]) << a << " and " << b;
        }
    }
}

TEST(Text, Windows1252HighBlock)
{
    struct CaseT
    {
        unsigned char byte;
        char16_t wide;
    };
    const CaseT cases[] = {
        {0x80, 0x20AC}, {0x82, 0x201A}, {0x8A, 0x0160}, {0x92, 0x2019}, {0x96, 0x2013},
        {0x99, 0x2122}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
        // The five bytes 1252 leaves undefined stand for the C1 controls.
        {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ansiCharToWide(c.byte), c.wide) << int(c.byte);
        EXPECT_EQ(static_cast<unsigned char>(wideCharToAnsi(c.wide)), c.byte) << int(c.byte);
    }
}

TEST(Text, WideWithoutAnsiByteBecomesQuestionMark)
{
    // C1 controls that 1252 puts letters on, Greek, CJK, and a non-BMP pair
    // (one character, one '?').
    EXPECT_EQ(wideToAnsi(u"a\u0080b\u0099c\u03A9d\u4E2De\U0001F600f"), "a?b?c?d?e?f");
}

TEST(Text, Utf8RoundTripIncludingNonBmp)
{
    const std::u16string text = u"A\u00e9\u20ac\U0001F600\U0010FFFF\u4E2D";
    const std::string utf8 = utf16ToUtf8(text);
    EXPECT_EQ(utf8, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\xE4\xB8\xAD");
    EXPECT_EQ(utf8ToUtf16(utf8), text);
}

TEST(Text, MalformedUtf8AndLoneSurrogatesBecomeReplacement)
{
    struct CaseT
    {
        std::string utf8;
        std::u16string wide;
    };
    const CaseT cases[] = {
        {"a\x80z", u"a\uFFFDz"},                 // stray continuation byte
        {"a\xC0\xAFz", u"a\uFFFD\uFFFDz"},       // overlong '/'
        {"a\xE0\x80\xAFz", u"a\uFFFDz"},         // overlong three bytes
        {"a\xED\xA0\x80z", u"a\uFFFDz"},         // encoded surrogate
        {"a\xF4\x90\x80\x80z", u"a\uFFFDz"},     // beyond U+10FFFF
        {"a\xE2\x82", u"a\uFFFD"},               // cut short at the end
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.wide) << c.utf8;
    }
    EXPECT_EQ(utf16ToUtf8(std::u16string(u"x") + char16_t(0xD800) + u"y"), "x\xEF\xBF\xBDy");
    EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
}

TEST(Text, CaseInsensitiveComparison)
{
    EXPECT_TRUE(equalsNoCase(u"Internal Memory", u"INTERNAL memory"));
    EXPECT_TRUE(equalsNoCase(u"\u00C9t\u00C9", u"\u00E9t\u00E9"));     // Latin-1
    EXPECT_TRUE(equalsNoCase(u"\u0160\u0178", u"\u0161\u00FF"));       // 1252 letters beyond Latin-1
    EXPECT_FALSE(equalsNoCase(u"\u00D7", u"\u00F7"));                 // x and / signs are no pair
    EXPECT_FALSE(equalsNoCase(u"abc", u"abcd"));
    EXPECT_LT(compareNoCase(u"abc", u"ABD"), 0);
    EXPECT_GT(compareNoCase(u"b", u"A"), 0);
    EXPECT_LT(compareNoCase(u"ab", u"AB1"), 0);
    EXPECT_EQ(compareNoCase(u"", u""), 0);
}
