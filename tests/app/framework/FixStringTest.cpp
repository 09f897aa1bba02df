/*
 * Exercises a fixed-capacity UTF-16 string that holds at most 56 units, together with free
 * functions that convert between narrow and wide text. The helpers build inputs of a chosen
 * length, so the checks can sit right on the limit: 56 fits, 57 does not. Many checks first fill
 * the target with an old text, which shows whether a refused operation cleared it or left it
 * alone. The last tests load texts by id from a package image that a fixture attaches to the
 * shared UI resources before each test and detaches afterwards.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "PackageBuilder.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UiResourcesC.h"

namespace {

// Copies up to the first terminator, so stray units behind it stay unseen here; that is why tests
// also ask isValid().
std::u16string text(const FixStringT& s)
{
    return std::u16string(s.data());
}

// Goes through assignNarrow, so an input of more than 56 characters yields an empty string, not a
// shortened one.
FixStringT narrow(const char* t)
{
    FixStringT s;
    s.assignNarrow(t);
    return s;
}

// A text of n characters 'a', 'b', ... cycling through the alphabet.
std::string letters(std::size_t n)
{
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += static_cast<char>('a' + i % 26);
    return s;
}

// Widens char by char, which is enough for the plain letters and digits used here; a negative char
// would be sign-extended.
std::u16string wide(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

} // namespace

TEST(FixString, ConstructionFromOneCharacter)
{
    EXPECT_EQ(text(FixStringT('A')), u"A");
    EXPECT_TRUE(FixStringT('\0').isEmpty());
    // 0xE9 is negative where char is signed; a plain conversion would give 0xFFE9 instead of
    // 0x00E9.
    EXPECT_EQ(FixStringT('\xE9').data()[0], 0xE9) << "widened without sign or code page";
    EXPECT_EQ(text(FixStringT(u'\x4E2D')), u"\x4E2D");
    EXPECT_TRUE(FixStringT(u'\0').isEmpty());
    FixStringT empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty.isValid());
}

TEST(FixString, AssigningMoreThan56CharactersEmptiesTheTarget)
{
    struct Case
    {
        std::size_t length;
        bool kept;
    };
    for (const Case& c : {Case{0, true}, Case{1, true}, Case{56, true}, Case{57, false}, Case{300, false}}) {
        const std::string t = letters(c.length);
        // The old text makes a refused assignment visible: at length 57 the result must be empty,
        // neither "previous" nor the first 56 letters.
        FixStringT s = narrow("previous");
        s.assignNarrow(t.c_str());
        EXPECT_EQ(text(s), c.kept ? wide(t) : u"") << c.length;
        // Shorter text over "previous" must also leave no remains behind the new terminator, which
        // comparing the text alone would miss.
        EXPECT_TRUE(s.isValid());

        FixStringT w = narrow("previous");
        w.assignWide(wide(t).c_str());
        EXPECT_EQ(text(w), c.kept ? wide(t) : u"") << c.length;
        EXPECT_EQ(w.length(), c.kept ? c.length : 0u);
    }
    FixStringT s = narrow("previous");
    s.assignNarrow(nullptr);
    EXPECT_TRUE(s.isEmpty());
    s = narrow("previous");
    s.assignWide(nullptr);
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(narrow("\xFF\x80").data()[0], 0xFF);
}

TEST(FixString, SubstringNeedsTheWholeRange)
{
    struct Case
    {
        const char* source;
        std::uint32_t index;
        std::uint32_t count;
        const char16_t* expected;
    };
    // A range that does not fit leaves the string whole: 3 + 5 = 8 exceeds the 7 characters of the
    // first source but fits the 8 of the second. Index 8 with count 0 is still a fitting, empty
    // range. With UINT32_MAX, index + count wraps to 1 in 32 bits, so a check on the plain sum
    // would wrongly accept it.
    const Case cases[] = {
        {"0123456", 3, 5, u"0123456"},  {"01234567", 3, 5, u"34567"}, {"01234567", 0, 2, u"01"},
        {"01234567", 8, 0, u""},        {"01234567", 0, 0, u""},      {"01234567", UINT32_MAX, 2, u"01234567"},
        {"01234567", 2, UINT32_MAX, u"01234567"},
    };
    for (const Case& c : cases) {
        FixStringT s = narrow(c.source);
        s.substring(c.index, c.count);
        EXPECT_EQ(text(s), c.expected) << c.source << " " << c.index << "," << c.count;
        EXPECT_TRUE(s.isValid());
    }
}

TEST(FixString, AppendingKeepsTheFirst56Characters)
{
    const std::string fifty = letters(50);
    FixStringT s = narrow(fifty.c_str());
    s.append(narrow("0123456789"));
    EXPECT_EQ(s.length(), 56u);
    // 50 letters leave room for 6 more, so "012345" is kept and "6789" dropped.
    EXPECT_EQ(text(s), wide(fifty + "012345"));
    EXPECT_TRUE(s.isValid());

    s.appendChar('x');
    EXPECT_EQ(s.length(), 56u);

    FixStringT self = narrow("abc");
    // Source and target are the same object, so the three units to copy must be settled before the
    // terminator is overwritten, or the copy would run into its own output.
    self.append(self);
    EXPECT_EQ(text(self), u"abcabc");
    // A zero character adds nothing and does not count in the length; the '!' lands directly
    // behind "abcabc".
    self.appendChar('\0');
    self.appendChar('!');
    EXPECT_EQ(text(self), u"abcabc!");
    // Unlike append, which fills the space left, appendNarrow refuses a source of 57 characters as
    // a whole.
    self.appendNarrow(letters(57).c_str());
    EXPECT_EQ(text(self), u"abcabc!") << "an overlong text appends nothing";
    self.appendNarrow("de");
    EXPECT_EQ(text(self), u"abcabc!de");

    const FixStringT joined = FixStringT::concat(narrow(fifty.c_str()), narrow("0123456789"));
    EXPECT_EQ(text(joined), wide(fifty + "012345"));
    EXPECT_TRUE(joined.isValid());
}

TEST(FixString, EqualityComparesLengthAndUnits)
{
    EXPECT_TRUE(narrow("abc").equals(narrow("abc")));
    EXPECT_TRUE(narrow("abc").differs(narrow("abd")));
    EXPECT_TRUE(narrow("abc").differs(narrow("ab")));
    EXPECT_TRUE(FixStringT().equals(narrow("")));
}

TEST(FixString, InvalidSourceLeavesTheTargetEmpty)
{
    FixStringT bad = narrow("abc");
    // A stray unit behind the terminator, as a damaged record would hold.
    reinterpret_cast<char16_t*>(&bad)[40] = u'x';
    // The text still reads "abc", as its terminator is at index 3; isValid() looks further and
    // finds the unit at index 40.
    ASSERT_FALSE(bad.isValid());
    FixStringT target = narrow("keep?");
    target.assign(bad);
    EXPECT_TRUE(target.isEmpty());
    // The invalid left part counts as empty while the right part is still appended.
    EXPECT_EQ(text(FixStringT::concat(bad, narrow("right"))), u"right");
}

TEST(FixString, FormatIsBoundedAndRefusesOverlongResults)
{
    FixStringT s = narrow("old");
    EXPECT_EQ(s.format("%d-%s", 42, "ab"), 5);
    EXPECT_EQ(text(s), u"42-ab");

    const std::string longFormat = letters(57);
    s = narrow("old");
    // The return value is the length the result would have had, so a caller detects the refusal by
    // comparing it with 56.
    EXPECT_EQ(s.format("%s", longFormat.c_str()), 57) << "the format is short, its result long";
    EXPECT_TRUE(s.isEmpty());

    s = narrow("old");
    // A format that is itself too long: not a literal on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
    EXPECT_EQ(s.format(longFormat.c_str()), -1);
#pragma GCC diagnostic pop
    // A format refused up front returns -1 and keeps the old text, whereas a result that turns out
    // too long clears it.
    EXPECT_EQ(text(s), u"old");
    EXPECT_EQ(s.format(nullptr), -1);
    EXPECT_EQ(text(s), u"old");

    EXPECT_EQ(s.format("%56d", 7), 56);
    EXPECT_EQ(s.length(), 56u);
    // Far more than the 120-byte scratch buffer holds.
    EXPECT_EQ(s.format("%500d", 7), 500);
    EXPECT_TRUE(s.isEmpty());
}

TEST(FixString, FormatWideConversions)
{
    FixStringT s;
    // In the wide variant %s takes char16_t text, while %hs and %S take narrow text; %c and %lc
    // against %hc and %C split the same way.
    EXPECT_EQ(s.formatWide(u"%d-%s", 42, u"ab"), 5);
    EXPECT_EQ(text(s), u"42-ab");
    EXPECT_EQ(s.formatWide(u"\x00C4%ls\x03A9", u"\x20AC"), 3);
    EXPECT_EQ(text(s), u"\x00C4\x20AC\x03A9");
    EXPECT_EQ(s.formatWide(u"[%hs|%S]", "nar", "row"), 9);
    EXPECT_EQ(text(s), u"[nar|row]");
    EXPECT_EQ(s.formatWide(u"%c%lc%hc%C", u'\x0416', u'b', 'c', '\xE9'), 4);
    EXPECT_EQ(text(s), u"\x0416" u"bc\x00E9");
    EXPECT_EQ(s.formatWide(u"%5.2f|%-4d|%04x|%X|%%", 3.14159, 7, 255, 0xABu), 20);
    EXPECT_EQ(text(s), u" 3.14|7   |00ff|AB|%");
    // %hd cuts its argument to 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(s.formatWide(u"%lld %lu %hd %ld", -5000000000LL, 4000000000UL, 70000, -3L), 30);
    EXPECT_EQ(text(s), u"-5000000000 4000000000 4464 -3");
    // Each star takes an int ahead of its value: width 4 for 1, left-aligned width 3 for 2,
    // precision 2 for "abcdef". The last field cuts "xyz" to two characters and pads them to six.
    EXPECT_EQ(s.formatWide(u"%*d|%-*d|%.*s|%6.2s|", 4, 1, 3, 2, 2, u"abcdef", u"xyz"), 19);
    EXPECT_EQ(text(s), u"   1|2  |ab|    xy|");
    EXPECT_EQ(s.formatWide(u"%s|%hs", static_cast<const char16_t*>(nullptr), static_cast<const char*>(nullptr)), 13);
    EXPECT_EQ(text(s), u"(null)|(null)");
    EXPECT_EQ(s.formatWide(u"%e", 1500.0), 12);
    EXPECT_EQ(text(s), u"1.500000e+03");
}

TEST(FixString, FormatWideRefusesWhatItCannotDoSafely)
{
    FixStringT s = narrow("old");
    EXPECT_EQ(s.formatWide(nullptr), -1);
    EXPECT_EQ(s.formatWide(wide(letters(57)).c_str()), -1);
    EXPECT_EQ(text(s), u"old") << "an overlong format changes nothing";

    int written = 0;
    // %n must be refused because it would store through the pointer argument. The others are a
    // lone percent sign at the end, conversions or lengths that are not supported, and a unit
    // above 0xFF whose low byte 0x44 would pass for 'D' if it were narrowed.
    const char16_t* refused[] = {u"%n", u"abc%", u"%q", u"%Ld", u"%\x0444"};
    for (const char16_t* fmt : refused) {
        s = narrow("old");
        EXPECT_EQ(s.formatWide(fmt, &written), -1);
        // Errors found while formatting clear the target, unlike the null or overlong format
        // above.
        EXPECT_TRUE(s.isEmpty());
    }
    EXPECT_EQ(written, 0);

    // Results beyond the scratch buffer are counted, never written.
    const std::u16string big = wide(letters(400));
    EXPECT_EQ(s.formatWide(u"%s", big.c_str()), 400);
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(s.formatWide(u"%300d%-300s", 1, u"x"), 600);
    // 1.0 with 200 decimals takes 202 characters; zero padding brings it to 300.
    EXPECT_EQ(s.formatWide(u"%0300.200f", 1.0), 300);
    // A negative star width means left alignment by its absolute value, and that of INT_MIN does
    // not fit an int.
    EXPECT_EQ(s.formatWide(u"%*d", INT_MIN, 5), -1) << "width beyond int";
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(s.formatWide(u"%56s", u"z"), 56);
    EXPECT_EQ(s.length(), 56u);
}

TEST(FixString, ToNarrowNeedsRoomForTheTerminator)
{
    const FixStringT s = narrow("abcd");
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    // Four characters need five bytes. The size is checked before anything is written, so the
    // buffer keeps its '#' marks.
    EXPECT_FALSE(s.toNarrow(buffer, 4));
    EXPECT_FALSE(s.toNarrow(nullptr, 8));
    EXPECT_EQ(buffer[0], '#');
    EXPECT_TRUE(s.toNarrow(buffer, 5));
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(buffer[5], '#') << "length + 1 bytes written";

    // Narrowing runs from the terminator backwards and stops at a wide unit.
    FixStringT mixed;
    // The literal is split because c and d are hex digits and would otherwise be taken into the
    // escape.
    mixed.assignWide(u"ab\x0100" u"cd");
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_FALSE(mixed.toNarrow(buffer, 8));
    // Indexes 5, 4 and 3 receive the terminator, 'd' and 'c'; U+0100 at index 2 stops the loop.
    // After a false result the front of the buffer is therefore not set.
    EXPECT_EQ(std::string(buffer, 6), std::string("###cd\0", 6));
}

TEST(FixString, NumericConversions)
{
    struct Case
    {
        const char* text;
        double asDouble;
        std::int32_t asInt;
    };
    // The double parser takes an exponent if digits follow it, so "1e+x" gives 1. Hex, "inf" and
    // "nan" give 0, where strtod would accept them. The integer parser stops at the first
    // non-digit, so "-3e2" gives -3, and it clamps to the 32-bit range.
    const Case cases[] = {
        {"  12.5xyz", 12.5, 12},
        {"-3e2", -300.0, -3},
        {"1e", 1.0, 1},
        {"1e+x", 1.0, 1},
        {".5", 0.5, 0},
        {"+7", 7.0, 7},
        {"\t-0.25", -0.25, 0},
        {"abc", 0.0, 0},
        {"", 0.0, 0},
        {"-", 0.0, 0},
        {"0x10", 0.0, 0},
        {"inf", 0.0, 0},
        {"nan", 0.0, 0},
        {"99999999999", 99999999999.0, INT32_MAX},
        {"-99999999999", -99999999999.0, INT32_MIN},
        {"-2147483648", -2147483648.0, INT32_MIN},
    };
    for (const Case& c : cases) {
        const FixStringT s = narrow(c.text);
        EXPECT_DOUBLE_EQ(s.toDouble(), c.asDouble) << c.text;
        EXPECT_EQ(s.toInt(), c.asInt) << c.text;
        EXPECT_EQ(s.toLong(), c.asInt) << c.text;
    }
    FixStringT wideDigit;
    wideDigit.assignWide(u"12\x0663");
    // One unit outside the narrow range voids the conversion; the leading 12 is not used.
    EXPECT_EQ(wideDigit.toDouble(), 0.0);
    EXPECT_EQ(wideDigit.toInt(), 0);
}

TEST(FixString, FreeTextFunctions)
{
    EXPECT_EQ(wideTextLength(u"abc"), 3u);
    EXPECT_EQ(wideTextLength(nullptr), 0u);
    // Characters above 126 count two columns: 1 + 2 + 1 = 4.
    EXPECT_EQ(textDisplayWidth(u"a\x00E9" u"b"), 4);
    EXPECT_EQ(textDisplayWidth(u"~\x007F"), 3) << "126 counts one, 127 two";

    char16_t w[8];
    std::fill(std::begin(w), std::end(w), u'#');
    narrowToWide(w, "h\xE9");
    EXPECT_EQ(std::u16string(w), u"h\x00E9");
    narrowToWide(w, nullptr);
    EXPECT_EQ(w[0], 0);
    narrowToWide(nullptr, "x"); // nothing to write to

    std::fill(std::begin(w), std::end(w), u'#');
    // The size includes the terminator, so 4 leaves room for "abc". The returned pointer addresses
    // the terminator, ready for appending more.
    EXPECT_EQ(narrowToWideN(w, 4, "abcdef"), w + 3);
    EXPECT_EQ(std::u16string(w), u"abc");
    EXPECT_EQ(w[4], u'#');
    EXPECT_EQ(narrowToWideN(w, 1, "abc"), w);
    EXPECT_EQ(w[0], 0);
    EXPECT_EQ(narrowToWideN(nullptr, 4, "abc"), nullptr);

    char n[8];
    EXPECT_TRUE(wideToNarrow(n, u"ok\x00FF"));
    EXPECT_STREQ(n, "ok\xFF");
    // A unit above 0xFF becomes a space and conversion goes on; false reports the loss.
    EXPECT_FALSE(wideToNarrow(n, u"a\x0100z"));
    EXPECT_STREQ(n, "a z");
    EXPECT_FALSE(wideToNarrow(n, nullptr));
    EXPECT_STREQ(n, "");
    EXPECT_FALSE(wideToNarrow(nullptr, u"a"));

    std::memset(n, '#', sizeof n);
    // Cutting to the buffer size is not a failure: size 3 gives "ab" and true.
    EXPECT_TRUE(wideToNarrowN(n, 3, u"abcdef"));
    EXPECT_STREQ(n, "ab");
    EXPECT_EQ(n[3], '#');
}

// Language texts come from the texts package (root item 2) of the language
// image attached to the UI resources.
class FixStringTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::u16string sixty = wide(letters(60));
        // Ids are out of order because item 4 has to lie last, with no text behind it; hence the
        // package is built as unsorted.
        const std::vector<std::uint8_t> texts = buildPackage(
            {
                {1, textItem(u"Hello")},
                {2, textItem(sixty)},
                {3, textItem(u"")},
                {5, textItem(u"\x20AC" u"5")},
                {6, textItem(wide(letters(56)))},
                {0xFFFF, textItem(u"minus one")},
                {4, textItem(u"Abc", false)}, // last item, no terminator
            },
            {.sorted = false});
        m_image = buildPackage({{1, buildPackage({})}, {2, texts}});
        UiResourcesC::getInstance()->attach(m_image.data(), static_cast<std::uint32_t>(m_image.size()));
    }

    // The resources are a singleton, so an image left attached would reach into later tests and
    // point to bytes freed with the fixture.
    void TearDown() override { UiResourcesC::getInstance()->attach(nullptr, 0); }

    // Kept as a member so that the bytes passed to attach live until TearDown has detached them.
    std::vector<std::uint8_t> m_image;
};

TEST_F(FixStringTextTest, LoadTextReadsBigEndianUnits)
{
    FixStringT s = narrow("old");
    s.loadText(1);
    EXPECT_EQ(text(s), u"Hello");
    s.loadText(5);
    EXPECT_EQ(text(s), u"\x20AC" u"5");
    // Ids are matched as 16 bits, so -1 finds the item stored under 0xFFFF.
    s.loadText(-1);
    EXPECT_EQ(text(s), u"minus one");
    s.loadText(4);
    EXPECT_EQ(text(s), u"Abc") << "ends with the item even without a terminator";
    s.loadText(3);
    EXPECT_TRUE(s.isEmpty());
    s = narrow("old");
    s.loadText(99);
    EXPECT_TRUE(s.isEmpty());
    // Loading cuts the 60 letters to 56, where an assignment of that length would clear the
    // string.
    s.loadText(2);
    EXPECT_EQ(text(s), wide(letters(56))) << "cut to 56";
    EXPECT_TRUE(s.isValid());
}

TEST_F(FixStringTextTest, LoadTextCheckedRefusesMissingAndOverlongTexts)
{
    FixStringT s = narrow("old");
    EXPECT_FALSE(s.loadTextChecked(99));
    EXPECT_EQ(text(s), u"old");
    // The checked variant neither cuts nor clears: a missing id or a text of 60 units returns
    // false and keeps the old text. An empty item still counts as found.
    EXPECT_FALSE(s.loadTextChecked(2));
    EXPECT_EQ(text(s), u"old");
    EXPECT_TRUE(s.loadTextChecked(6));
    EXPECT_EQ(s.length(), 56u);
    EXPECT_TRUE(s.loadTextChecked(3));
    EXPECT_TRUE(s.isEmpty());

    UiResourcesC::getInstance()->attach(nullptr, 0);
    EXPECT_EQ(UiResourcesC::getInstance()->getText(1), nullptr);
    EXPECT_FALSE(s.loadTextChecked(1));
}

TEST_F(FixStringTextTest, DamagedImageGivesNoTexts)
{
    // Cut the image short: the root refuses it and no text is read from it.
    UiResourcesC::getInstance()->attach(m_image.data(), static_cast<std::uint32_t>(m_image.size() - 1));
    FixStringT s = narrow("old");
    s.loadText(1);
    EXPECT_TRUE(s.isEmpty());
    UiResourcesC::getInstance()->attach(m_image.data(), 3);
    EXPECT_EQ(UiResourcesC::getInstance()->getText(1), nullptr);
}
