// The format object: lookup by key with the item filter and the type 7
// fallback, the next line of a key, capacity, and the format-wide settings
// by class and value kind.
#include <gtest/gtest.h>

#include <string>

#include "UserFormatFixture.h"

namespace
{
// Sets kind, type, code and number itself, so a key built here does not lean on the defaults of
// the struct for them. The number stays 0 unless a test needs two keys that differ in nothing
// else.
FormatLineKeyT key(std::uint8_t kind, std::uint8_t type, std::int32_t code, std::uint16_t number = 0)
{
    FormatLineKeyT k;
    k.kind = kind;
    k.type = type;
    k.code = code;
    k.number = number;
    return k;
}

// The test framework builds a new fixture object for each test, so m_format starts empty with its
// default settings and no test sees lines or settings of another.
class CFormatTest : public ::testing::Test
{
protected:
    // Appends a line and then fills its slot through the pointer addLine hands back, so the store
    // must still have room when this is called. The checks are EXPECT ones because ASSERT returns
    // without a value and cannot stand in a function that returns a pointer.
    FormatLineT* add(FormatLineKeyT k, const char* text, std::initializer_list<std::uint32_t> items = {})
    {
        FormatLineT* line = nullptr;
        EXPECT_EQ(m_format.addLine(k, line), FORMAT_RC_DONE);
        line->setText(text);
        for (std::uint32_t item : items)
            EXPECT_EQ(line->addItem(item), FORMAT_RC_DONE);
        return line;
    }
    // Searches from the start of the store and leaves the format positioned for next(), which goes
    // on from the line found here. The default result 1 is the one for a line found.
    std::string found(FormatLineKeyT k, std::int32_t filter = CFormat::NO_ITEM_FILTER, short expected = 1)
    {
        // A pointer that is neither null nor a line: a failed search must itself write null, or
        // the check below would take this leftover for a result.
        FormatLineT* line = reinterpret_cast<FormatLineT*>(&m_format);
        EXPECT_EQ(m_format.findLine(k, line, filter), expected);
        return line != nullptr ? line->text : "<none>";
    }
    // Continues the search the last finder began, so found() or another finder has to run first.
    // The position lives in m_format, not in the test.
    std::string next(short expected = 1)
    {
        FormatLineT* line = reinterpret_cast<FormatLineT*>(&m_format);
        EXPECT_EQ(m_format.findNextLine(line), expected);
        return line != nullptr ? line->text : "<none>";
    }
    CFormat m_format;
};
} // namespace

TEST_F(CFormatTest, LinesOfOneKeyComeInStoreOrderAndEmptyTextsAreNeverFound)
{
    // Empty lines stand before the first and between the two texts, so both the first search and
    // the continued one have to step over one. Code 11 and number 1 show that each part of the key
    // counts.
    add(key(1, 1, 10), "");
    add(key(1, 1, 10), "first");
    add(key(1, 1, 11), "other");
    add(key(1, 1, 10, 1), "other number");
    add(key(1, 1, 10), "");
    add(key(1, 1, 10), "second");
    EXPECT_EQ(found(key(1, 1, 10)), "first");
    EXPECT_EQ(next(), "second");
    EXPECT_EQ(next(FORMAT_RC_NOT_FOUND), "<none>");
    // The end of a key is lasting: asking once more neither starts over at "first" nor runs on
    // into lines of other keys.
    EXPECT_EQ(next(FORMAT_RC_NOT_FOUND), "<none>");

    // A key held only by a line without text is not found, and a type 2 key
    // never falls back.
    CFormat empty;
    FormatLineT* line = nullptr;
    ASSERT_EQ(empty.addLine(key(1, 2, 12), line), FORMAT_RC_DONE);
    // The same variable now points to the type 7 line, so the text goes there and the type 2 line
    // of code 12 stays empty. The search below starts with this non-null pointer and must clear
    // it.
    ASSERT_EQ(empty.addLine(key(2, 7, 12), line), FORMAT_RC_DONE);
    line->setText("default");
    EXPECT_EQ(empty.findRecordHeader(line, 12), FORMAT_RC_NOT_FOUND);
    EXPECT_EQ(line, nullptr);
}

TEST_F(CFormatTest, TypeOneFallsBackToTheLastTypeSevenLineOfItsCode)
{
    add(key(2, 7, 12), "kind 2 default");
    add(key(1, 7, 13), "other code");
    add(key(3, 7, 12), "kind 3 default");
    add(key(1, 2, 12), "header");
    // No line has the key 1/1/12, so the search turns to type 7 lines of code 12, whatever their
    // kind. Two qualify and the one added later wins; the type 7 line of code 13 is passed over.
    EXPECT_EQ(found(key(1, 1, 12)), "kind 3 default");
    EXPECT_EQ(found(key(1, 2, 12)), "header");
    // Code 13 does have a type 7 line, and code 12 has two, yet types 2 and 3 do not fall back to
    // them.
    EXPECT_EQ(found(key(1, 2, 13), CFormat::NO_ITEM_FILTER, FORMAT_RC_NOT_FOUND), "<none>");
    EXPECT_EQ(found(key(1, 3, 12), CFormat::NO_ITEM_FILTER, FORMAT_RC_NOT_FOUND), "<none>");
    // A line of the key itself wins over the fallback.
    add(key(1, 1, 12), "own line");
    EXPECT_EQ(found(key(1, 1, 12)), "own line");
}

TEST_F(CFormatTest, ItemFilterPassesOverLinesWithoutTheItem)
{
    add(key(1, 3, 0), "no items");
    add(key(1, 3, 0), "items 101 102", {101, 102});
    add(key(1, 3, 0), "item 103", {103});
    add(key(1, 3, 0), "item 103 again", {103});
    FormatLineT* line = nullptr;
    // The search asks for key 1/3/0 with the item as filter. It passes "no items" and the line
    // with 101 and 102, and stops at the first of the two lines that list 103.
    EXPECT_EQ(m_format.findProgramLine(line, 103), FORMAT_RC_DONE);
    EXPECT_STREQ(line->text, "item 103");
    // A filtered search has no next line.
    EXPECT_EQ(next(FORMAT_RC_NOT_FOUND), "<none>");
    // Item 0 stands for a line without items, so it finds the first line, while 104 is listed
    // nowhere and finds nothing: a line without items does not serve as a match for other items.
    EXPECT_EQ(m_format.findProgramLine(line, 0), FORMAT_RC_DONE);
    EXPECT_STREQ(line->text, "no items");
    EXPECT_EQ(m_format.findProgramLine(line, 104), FORMAT_RC_NOT_FOUND);
    // Bit 15 set: no filter.
    EXPECT_EQ(found(key(1, 3, 0), 0x8000 | 103), "no items");
    EXPECT_EQ(next(), "items 101 102");

    FormatLineT probe;
    // The matching rule on its own: an empty list matches item 0 and not 7; once 7 is added, the
    // list matches 7 and no longer 0.
    EXPECT_TRUE(CFormat::lineMatchesItem(probe, 0));
    EXPECT_FALSE(CFormat::lineMatchesItem(probe, 7));
    ASSERT_EQ(probe.addItem(7), FORMAT_RC_DONE);
    EXPECT_FALSE(CFormat::lineMatchesItem(probe, 0));
    EXPECT_TRUE(CFormat::lineMatchesItem(probe, 7));
}

TEST_F(CFormatTest, FindersAskForTheirKeys)
{
    // The keys differ in kind, type or code and each text is unique, so a finder that asked for a
    // neighbouring key would return a visibly different text.
    add(key(1, 4, 0), "file header");
    add(key(1, 5, 0), "footer");
    add(key(3, 4, 0), "kind 3 header");
    add(key(3, 5, 0), "kind 3 footer");
    add(key(3, 3, 1234), "kind 3 line");
    add(key(1, 2, 13), "job header");
    using FinderT = short (*)(CFormat&, FormatLineT*&);
    // Lambdas without captures convert to plain function pointers, which lets finders with and
    // without a code argument share one table.
    const struct
    {
        FinderT find;
        const char* text;
    } cases[] = {
        {[](CFormat& f, FormatLineT*& l) { return f.findFileHeader(l); }, "file header"},
        {[](CFormat& f, FormatLineT*& l) { return f.findFooter(l); }, "footer"},
        {[](CFormat& f, FormatLineT*& l) { return f.findKind3FileHeader(l); }, "kind 3 header"},
        {[](CFormat& f, FormatLineT*& l) { return f.findKind3Footer(l); }, "kind 3 footer"},
        {[](CFormat& f, FormatLineT*& l) { return f.findKind3Line(l, 1234); }, "kind 3 line"},
        {[](CFormat& f, FormatLineT*& l) { return f.findRecordHeader(l, 13); }, "job header"},
    };
    for (const auto& c : cases)
    {
        FormatLineT* line = nullptr;
        EXPECT_EQ(c.find(m_format, line), FORMAT_RC_DONE) << c.text;
        ASSERT_NE(line, nullptr) << c.text;
        EXPECT_STREQ(line->text, c.text);
    }
    FormatLineT* line = nullptr;
    // One code beside the stored 1234: the code must match exactly.
    EXPECT_EQ(m_format.findKind3Line(line, 1235), FORMAT_RC_NOT_FOUND);
}

TEST_F(CFormatTest, CapacityOfLinesFieldsItemsAndTexts)
{
    FormatLineT* line = nullptr;
    // Fills the store with kind 2 lines alone, so that the content flags checked below show
    // whether the refused kind 1 line left a trace.
    for (std::size_t i = 0; i < CFormat::MAX_LINES; ++i)
        ASSERT_EQ(m_format.addLine(key(2, 1, 14), line), FORMAT_RC_DONE) << i;
    EXPECT_EQ(m_format.addLine(key(1, 1, 10), line), FORMAT_RC_FULL);
    EXPECT_EQ(line, nullptr);
    // The refused line changed neither the count nor the flags, and the caller's pointer was set
    // to null instead of keeping the last slot.
    EXPECT_EQ(m_format.getLineCount(), 299);
    EXPECT_EQ(m_format.getContentFlags(), CFormat::CONTENT_SCAN);

    FormatLineT probe;
    for (std::size_t i = 0; i < FormatLineT::MAX_FIELDS; ++i)
        ASSERT_EQ(probe.addField(FormatFieldT{}), FORMAT_RC_DONE);
    EXPECT_EQ(probe.addField(FormatFieldT{}), FORMAT_RC_FULL);
    EXPECT_EQ(probe.fieldCount, 49);

    // Item 0 is refused first and accepted later; a repeated item is refused.
    EXPECT_EQ(probe.addItem(0), FORMAT_RC_DUPLICATE_ITEM);
    EXPECT_EQ(probe.addItem(5), FORMAT_RC_DONE);
    EXPECT_EQ(probe.addItem(0), FORMAT_RC_DONE);
    EXPECT_EQ(probe.addItem(5), FORMAT_RC_DUPLICATE_ITEM);
    // Starts at 100 to stay clear of items 0 and 5, which are already in the list; a repeated item
    // would be refused and end the test here.
    for (std::uint32_t item = 100; probe.itemCount < FormatLineT::MAX_ITEMS; ++item)
        ASSERT_EQ(probe.addItem(item), FORMAT_RC_DONE);
    EXPECT_EQ(probe.addItem(999), FORMAT_RC_FULL);

    const std::string longest(1527, 'x');
    EXPECT_EQ(probe.setText(longest.c_str()), FORMAT_RC_DONE);
    // With one character too many the text is refused whole, not cut: the 1,527 characters stored
    // before are still there.
    EXPECT_EQ(probe.setText((longest + "y").c_str()), FORMAT_RC_FULL);
    EXPECT_EQ(std::string(probe.text), longest);

    // After reset the store is empty again and lines are new slots.
    m_format.reset();
    EXPECT_EQ(m_format.getLineCount(), 0);
    EXPECT_EQ(m_format.getContentFlags(), 0);
    ASSERT_EQ(m_format.addLine(key(1, 1, 10), line), FORMAT_RC_DONE);
    EXPECT_EQ(line->fieldCount, 0);
    EXPECT_EQ(line->itemCount, 0);
    EXPECT_STREQ(line->text, "");
    // Looks at a descriptor that was not added yet, so these are the defaults a field has before
    // anything sets it: the length class and the scale flag.
    EXPECT_EQ(line->fields[3].unitClass, FORMAT_CLASS_LENGTH);
    EXPECT_EQ(line->fields[3].flags, FIELD_SCALE);
}

TEST_F(CFormatTest, ContentFlagsFollowTheKindsAdded)
{
    // Kind 1 sets bit 1, kind 2 sets bit 2 and kind 3 sets both, so {3} and {1, 2} each give 3. A
    // line of kind 4 is added too but sets no bit.
    const struct
    {
        std::initializer_list<int> kinds;
        std::uint8_t flags;
    } cases[] = {
        {{1}, 1}, {{2}, 2}, {{3}, 3}, {{1, 2}, 3}, {{4}, 0}, {{}, 0},
    };
    for (const auto& c : cases)
    {
        // The flags accumulate as lines are added, so each row needs a reset before it.
        m_format.reset();
        FormatLineT* line = nullptr;
        for (int kind : c.kinds)
            m_format.addLine(key(static_cast<std::uint8_t>(kind), 1, 0), line);
        EXPECT_EQ(m_format.getContentFlags(), c.flags);
    }
}

TEST_F(CFormatTest, SettingsByClassAndValueKind)
{
    // Defaults.
    EXPECT_EQ(m_format.getUnitLetter(1), 'R');
    EXPECT_EQ(m_format.getUnitLetter(2), 'M');
    EXPECT_EQ(m_format.getUnitLetter(3), 'C');
    EXPECT_EQ(m_format.getUnitLetter(4), 'T');
    // No missing text stated: the documented "0".
    for (std::uint8_t kind = 1; kind <= 12; ++kind)
        EXPECT_STREQ(m_format.getMissingText(kind), "0");

    m_format.setUnitLetter(1, 'G');
    m_format.setUnitLetter(2, 'F');
    m_format.setUnitLetter(3, 'F');
    m_format.setUnitLetter(4, 'H');
    m_format.setUnitLetter(5, 'X');
    EXPECT_EQ(m_format.getUnitLetter(1), 'G');
    EXPECT_EQ(m_format.getUnitLetter(2), 'F');
    EXPECT_EQ(m_format.getUnitLetter(3), 'F');
    EXPECT_EQ(m_format.getUnitLetter(4), 'H');
    // The letter X for class 5 was not kept: classes outside 1 to 4 read back as a zero character.
    EXPECT_EQ(m_format.getUnitLetter(5), '\0');

    for (std::uint8_t unitClass = 1; unitClass <= 4; ++unitClass)
        EXPECT_EQ(m_format.setScaleFactor(unitClass, unitClass * 10.0), FORMAT_RC_DONE);
    EXPECT_EQ(m_format.setScaleFactor(0, 5.0), FORMAT_RC_SELECTOR);
    EXPECT_EQ(m_format.setScaleFactor(5, 5.0), FORMAT_RC_SELECTOR);
    EXPECT_DOUBLE_EQ(m_format.getScaleFactor(1), 10.0);
    EXPECT_DOUBLE_EQ(m_format.getScaleFactor(2), 20.0);
    EXPECT_DOUBLE_EQ(m_format.getScaleFactor(3), 30.0);
    EXPECT_DOUBLE_EQ(m_format.getScaleFactor(4), 40.0);
    // Reading is more lenient than writing: classes 0 and 5 are refused by the setter, while
    // asking for class 9 gives the factor of class 4.
    EXPECT_DOUBLE_EQ(m_format.getScaleFactor(9), 40.0);

    // Value kinds share their texts in groups: 1 to 7 are whole numbers, 8 to 10 floating point,
    // 11 and 12 text. Setting one kind sets its group, so 4 serves 1 and 7, and the text set
    // through 8 replaces the "float" set through 9.
    EXPECT_EQ(m_format.setMissingText(4, "int"), FORMAT_RC_DONE);
    EXPECT_EQ(m_format.setMissingText(9, "float"), FORMAT_RC_DONE);
    EXPECT_EQ(m_format.setMissingText(12, "text"), FORMAT_RC_DONE);
    EXPECT_EQ(m_format.setMissingText(0, "x"), FORMAT_RC_SELECTOR);
    EXPECT_EQ(m_format.setMissingText(13, "x"), FORMAT_RC_SELECTOR);
    // 199 characters are the most a missing text takes; 200 are refused. The name below takes one
    // more, 200.
    EXPECT_EQ(m_format.setMissingText(8, std::string(200, 'z').c_str()), FORMAT_RC_FULL);
    EXPECT_EQ(m_format.setMissingText(8, std::string(199, 'z').c_str()), FORMAT_RC_DONE);
    const struct
    {
        std::uint8_t kind;
        std::string text;
    } missing[] = {{1, "int"},  {7, "int"},  {8, std::string(199, 'z')}, {10, std::string(199, 'z')},
                   {11, "text"}, {12, "text"}, {0, "text"},              {200, "text"}};
    // Kinds 0 and 200 cannot be set but can be asked for, and then get the text of the last group.
    for (const auto& m : missing)
        EXPECT_EQ(m_format.getMissingText(m.kind), m.text) << int(m.kind);

    EXPECT_EQ(m_format.setName(std::string(200, 'n').c_str()), FORMAT_RC_DONE);
    EXPECT_EQ(m_format.setName(std::string(201, 'n').c_str()), FORMAT_RC_FULL);
    EXPECT_EQ(std::string(m_format.getName()), std::string(200, 'n'));

    m_format.reset();
    EXPECT_EQ(m_format.getUnitLetter(1), 'R');
    EXPECT_DOUBLE_EQ(m_format.getScaleFactor(2), 1.0);
    EXPECT_STREQ(m_format.getMissingText(8), "0");
    EXPECT_STREQ(m_format.getName(), "");
}

TEST_F(CFormatTest, UnitSelectionByClassAndLetter)
{
    const struct
    {
        std::uint8_t unitClass;
        char letter;
        std::uint8_t unit;
    } cases[] = {
        {1, 'G', 11}, {1, 'D', 13}, {1, 'S', 12}, {1, 'M', 14}, {1, 'R', 10}, {1, 'X', 10},
        {2, 'F', 21}, {2, 'S', 22}, {2, 'M', 20}, {2, 'X', 20}, {3, 'F', 32}, {3, 'L', 31},
        {3, 'C', 30}, {3, 'K', 30}, {4, 'T', 41}, {4, 'H', 42}, {4, 'I', 43}, {4, 'M', 40},
        {0, 'G', 0},  {5, 'G', 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CFormat::unitKindOfLetter(c.unitClass, c.letter), c.unit) << int(c.unitClass) << c.letter;
        // The same row is asked twice, once with the letter passed in and once with the letter
        // stored in the format, so the two ways must agree, also for the classes that store no
        // letter.
        m_format.setUnitLetter(c.unitClass, c.letter);
        EXPECT_EQ(m_format.selectUnitKind(c.unitClass), c.unit) << int(c.unitClass) << c.letter;
    }
}
