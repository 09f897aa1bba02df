// The FRT reader: header and versions, the instrument line and field width,
// the directives and format lines of both versions with their digit rules,
// the results of the steps and of whole texts, and the text it keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UserFormatFixture.h"
#include "app/exchange/userformat/FormatListC.h"

namespace
{
using userformattest::UserFormatFixture;

// Feeds FRT texts to FormatListC and checks what it leaves in the shared CFormat instance and in
// its own static entry and text buffer. That state outlives a reader object, so a new FormatListC
// alone does not give an empty start; SetUp and TearDown reset the CFormat instance around each
// test. Whole texts go through parseFormatText, while tests of single lines call readFormatLine
// with a zero-based line index, header first.
class FrtReaderTest : public UserFormatFixture
{
protected:
    void SetUp() override
    {
        UserFormatFixture::SetUp();
        SPLMgrIC::install(&m_spl);
        // Text 13 is the instrument type that the reader compares with the instrument line; with
        // this value "@i:Orla TS" selects field width 3.
        m_spl.putText(13, "Orla TS");
        CFormat::instance().reset();
    }
    void TearDown() override
    {
        // Uninstalled while m_spl still exists: the installed pointer would otherwise outlive the
        // fixture that owns the object.
        SPLMgrIC::install(nullptr);
        CFormat::instance().reset();
        UserFormatFixture::TearDown();
    }
    // The lines joined by line feeds and ended by 0x1A.
    static std::string text(const std::vector<std::string>& lines, const char* end = "\n")
    {
        std::string t;
        // Every line gets the ending, the last one too, so 0x1A stands alone after it.
        for (const std::string& line : lines)
            t += line + end;
        return t + '\x1A';
    }
    static CFormat& format() { return CFormat::instance(); }
    static FormatLineT* lineAt(std::size_t i) { return format().getLine(i); }
    // A version 1 text: header, instrument line, lines 3 to 8 empty, then
    // the lines given from line 9 on (line 10 is never interpreted).
    static std::string v1(const std::vector<std::string>& from9, const char* instrument = "@i:Orla TS")
    {
        std::vector<std::string> lines = {"@t:FRT", instrument, "", "", "", "", "", ""};
        lines.insert(lines.end(), from9.begin(), from9.end());
        return text(lines);
    }

    doubles::SPLMgrD m_spl{m_log};
};
} // namespace

TEST_F(FrtReaderTest, LineCodesAndQuotedCharacters)
{
    // Two digits are a plain decimal code. A letter first gives 100 + 36 * letter + second, with A
    // as 0 and the second character read in base 36: B0 is 100 + 36 = 136 and ZZ is 100 + 25 * 36
    // + 35 = 1035. Case does not matter. A digit followed by a letter is no code, and neither is a
    // byte above 0x7F, which is negative where char is signed.
    const struct
    {
        char first, second;
        std::int32_t code;
    } cases[] = {
        {'0', '5', 5},  {'9', '9', 99}, {'A', '0', 100}, {'A', '5', 105}, {'a', 'z', 100 + 35}, {'B', '0', 136},
        {'Z', '0', 1000}, {'z', '0', 1000}, {'Z', 'Z', 1035}, {'?', '5', -1}, {'5', 'A', -1}, {'A', '?', -1},
        {'\xC4', '0', -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatListC::decodeLineCode(c.first, c.second), c.code) << c.first << c.second;
    // A raw line feed would end the line and a raw quote is the text's delimiter, so both are
    // written as control bytes and turned back here.
    EXPECT_EQ(FormatListC::decodeTextChar(0x12), '\n');
    EXPECT_EQ(FormatListC::decodeTextChar(0x13), '"');
    EXPECT_EQ(FormatListC::decodeTextChar(0x14), '\r');
    EXPECT_EQ(FormatListC::decodeTextChar('x'), 'x');
}

TEST_F(FrtReaderTest, InstrumentLineDecidesTheFieldWidth)
{
    // Width 3 needs the name, with or without "@i:", to equal the type or to be a shorter
    // beginning of it. A longer name, another case or an empty type gives 4; the last holds even
    // when the name is empty too.
    const struct
    {
        const char* type;
        const char* line;
        int width;
    } cases[] = {
        {"Orla TS", "@i:Orla TS", 3}, {"Orla TS", "Orla TS", 3}, {"Orla TS", "@i:Orla", 3}, {"Orla TS", "Orla", 3},
        {"Orla TS", "@i:Orla TS2", 4}, {"Orla TS", "@i:Other", 4}, {"Orla TS", "orla ts", 4}, {"", "@i:", 4},
        {"", "Orla", 4},
    };
    for (const auto& c : cases)
    {
        m_spl.putText(13, c.type);
        EXPECT_EQ(FormatListC::getInstrumentWidth(c.line), c.width) << c.type << " / " << c.line;
    }
}

TEST_F(FrtReaderTest, Version1FormatLinesWithTheirDescriptorsAndItems)
{
    FormatListC reader;
    // At width 3 a key is kind, type, two-character code and a three-digit number, so 1105000
    // reads 1, 1, 05, 000; kind 3 has a four-digit code instead. After the text come descriptors
    // of nine digits each, and after the semicolon items of three digits each.
    ASSERT_TRUE(reader.parseFormatText(v1({
        "%N Roads",
        "line 10 is never read: $1105000\"x\"",
        "  // a comment",
        "#W G",
        "#L F",
        "&L 2.5",
        "@DdNONE",
        "@Df-.--",
        "@Ds?",
        "$1105000 \"P%s;%8.3f\"000000000108102007;101102",
        "$11A5001\"A\"",
        "$11Z0000\"Z\"",
        "$11z0000\"z\";003",
        "$311234000\"kind 3\"",
        "$1400000\"header\x12\x13q\x13\x14\"",
        "$1300000\"program\";101000",
        "",
    }).c_str()));
    EXPECT_EQ(reader.getVersion(), 1);
    EXPECT_EQ(reader.getFieldWidth(), 3);
    EXPECT_STREQ(format().getName(), "Roads");
    EXPECT_EQ(format().getUnitLetter(1), 'G');
    EXPECT_EQ(format().getUnitLetter(2), 'F');
    EXPECT_DOUBLE_EQ(format().getScaleFactor(2), 2.5);
    EXPECT_STREQ(format().getMissingText(4), "NONE");
    EXPECT_STREQ(format().getMissingText(8), "-.--");
    EXPECT_STREQ(format().getMissingText(11), "?");
    ASSERT_EQ(format().getLineCount(), 7);

    const FormatLineT& first = *lineAt(0);
    EXPECT_EQ(first.key, (FormatLineKeyT{1, 1, 5, 0}));
    EXPECT_STREQ(first.text, "P%s;%8.3f");
    ASSERT_EQ(first.fieldCount, 2);
    EXPECT_EQ(first.fields[0].unitClass, 0);
    EXPECT_EQ(first.fields[0].valueKind, 0);
    EXPECT_EQ(first.fields[0].unit, 0);
    EXPECT_EQ(first.fields[0].flags, 0u);
    EXPECT_EQ(first.fields[0].valueId, 0);
    // 108102007 splits as 1, 08, 10, 2, 007: unit class, value kind, unit, flags, value id.
    EXPECT_EQ(first.fields[1].unitClass, 1);
    EXPECT_EQ(first.fields[1].valueKind, 8);
    EXPECT_EQ(first.fields[1].unit, 10);
    EXPECT_EQ(first.fields[1].flags, 2u);
    EXPECT_EQ(first.fields[1].valueId, 7);
    ASSERT_EQ(first.itemCount, 2);
    EXPECT_EQ(first.items[0], 101u);
    EXPECT_EQ(first.items[1], 102u);
    EXPECT_EQ(lineAt(1)->key, (FormatLineKeyT{1, 1, 105, 1}));
    EXPECT_EQ(lineAt(2)->key.code, 1000);
    EXPECT_EQ(lineAt(3)->key.code, 1000);
    EXPECT_EQ(lineAt(3)->items[0], 3u);
    EXPECT_EQ(lineAt(4)->key, (FormatLineKeyT{3, 1, 1234, 0}));
    EXPECT_STREQ(lineAt(5)->text, "header\n\"q\"\r");
    // Item 0 after another item is taken.
    EXPECT_EQ(lineAt(6)->itemCount, 2);
    EXPECT_EQ(FormatListC::currentEntry().kind, FormatEntryT::KIND_USER);
    // Content is 0 after a version 1 text and 1 after a version 2 text.
    EXPECT_EQ(FormatListC::currentEntry().content, 0);
    EXPECT_STREQ(FormatListC::currentEntry().name, "Roads");
}

TEST_F(FrtReaderTest, Version1WidthFour)
{
    FormatListC reader;
    ASSERT_TRUE(reader.parseFormatText(v1({"$1113000\"%f\"20021000081;00042", "", "$1113001\"%f\"10800300021"},
                                          "@i:Another make").c_str()));
    EXPECT_EQ(reader.getFieldWidth(), 4);
    ASSERT_EQ(format().getLineCount(), 2);
    EXPECT_EQ(lineAt(0)->fields[0].unitClass, 2);
    EXPECT_EQ(lineAt(0)->fields[0].unit, 21);
    EXPECT_EQ(lineAt(0)->fields[0].flags, 0u);
    EXPECT_EQ(lineAt(0)->fields[0].valueId, 81);
    EXPECT_EQ(lineAt(0)->items[0], 42u);
    EXPECT_EQ(lineAt(1)->fields[0].flags, 30u);
    EXPECT_EQ(lineAt(1)->fields[0].valueId, 21);
}

TEST_F(FrtReaderTest, LinesThatFailAndThoseThatAreOnlyRefused)
{
    // Type digits 4 and 5 allow nothing after the closing quote, not even a blank; type 3 needs
    // items and type 2 refuses them. Descriptor digits must come in whole groups of nine, so ten
    // fail. The pairs of long strings sit on both sides of a limit: 1527 characters for a format
    // text, 200 for a name and 199 for a missing-value text.
    const struct
    {
        std::string line;
        short result;
    } cases[] = {
        {"$1105000\"ok\"", 0},
        {"$11?5000\"code\"", 2},
        {"$1105000 no quote", 2},
        {"$1105000\"unclosed", 2},
        {"$1400000\"header\" ", 2},
        {"$1500000\"footer\"x", 2},
        {"$1300000\"program\"", 2},
        {"$1205000\"record header\";001", 2},
        {"$1105000\"x\"0000000011", 2},
        {"$1105000\"x\"100200001", 2},   // an angle in the length units
        {"$1105000\"x\"100100001", 0},   // unit 1: the instrument's setting
        {"$1105000\"x\"200290001", 0},
        {"$1105000\"x\"200300001", 2},
        {"$1105000\"x\";000", 0},         // item 0 first: refused, the line stays
        {"$1105000\"x\";0010a1", 2},
        {"$1105000\"" + std::string(1527, 't') + "\"", 0},
        {"$1105000\"" + std::string(1528, 't') + "\"", 2},
        {"%N " + std::string(200, 'n'), 0},
        {"%N " + std::string(201, 'n'), 2},
        {"@Df" + std::string(199, 'm'), 0},
        {"@Df" + std::string(200, 'm'), 2},
        {"&W", 2},
        {"#W", 2},
        {"?unknown", 2},
        {"   ", 0},
    };
    for (const auto& c : cases)
    {
        FormatListC reader;
        ASSERT_EQ(reader.readFormatLine("@t:FRT", 0), FormatListC::LINE_ACCEPTED);
        ASSERT_EQ(reader.readFormatLine("@i:Orla TS", 1), FormatListC::LINE_ACCEPTED);
        EXPECT_EQ(reader.readFormatLine(c.line.c_str(), 8), c.result) << c.line.substr(0, 40);
    }
    // The step's own answers.
    FormatListC reader;
    // Called directly, the step tells apart what readFormatLine folds into its result: no header
    // yet, no instrument line yet, and a repeated item. A leading item 000 answers as a duplicate
    // here, yet the same line gives 0 in the table above.
    EXPECT_EQ(reader.parseFormatLine("$1105000\"x\""), FormatListC::STEP_NOT_READY);
    ASSERT_EQ(reader.readFormatLine("@t:FRT", 0), FormatListC::LINE_ACCEPTED);
    EXPECT_EQ(reader.parseFormatLine("$1105000\"x\""), FormatListC::STEP_BEFORE_INSTRUMENT);
    ASSERT_EQ(reader.readFormatLine("@i:Orla TS", 1), FormatListC::LINE_ACCEPTED);
    EXPECT_EQ(reader.parseFormatLine("$1105000\"x\";001001"), FORMAT_RC_DUPLICATE_ITEM);
    EXPECT_EQ(reader.parseFormatLine("$1105000\"x\";000"), FORMAT_RC_DUPLICATE_ITEM);
    EXPECT_EQ(reader.parseFormatLine("$1105000\"x\";001000"), FORMAT_RC_DONE);
    EXPECT_EQ(reader.parseFormatLine(nullptr), FORMAT_RC_MISSING_ARGUMENT);
    EXPECT_EQ(reader.readFormatLine(std::string(2048, 'x').c_str(), 9), FormatListC::LINE_SYNTAX);
}

TEST_F(FrtReaderTest, RepeatedDirectivesMakeTheFileUnreadable)
{
    for (const char* repeated : {"#W G", "&L 2", "@Dd-", "%N again"})
    {
        FormatListC reader;
        EXPECT_FALSE(reader.parseFormatText(v1({repeated, "", repeated}).c_str())) << repeated;
    }
    for (const char* repeated : {"#W G", "&L 2", "#L M", "&W 3"})
    {
        FormatListC reader;
        EXPECT_FALSE(reader.parseFormatText(text({"@frt_orig", repeated, repeated}).c_str())) << repeated;
    }
    // The first refused line ends the text: what came before stays.
    FormatListC reader;
    EXPECT_FALSE(reader.parseFormatText(v1({"$1105000\"kept\"", "", "$1105000 bad", "$1105000\"never\""}).c_str()));
    ASSERT_EQ(format().getLineCount(), 1);
    EXPECT_STREQ(lineAt(0)->text, "kept");
}

TEST_F(FrtReaderTest, Version2Lines)
{
    FormatListC reader;
    // The lines end in CR LF here, and the carriage return must not reach a name or a text.
    ASSERT_TRUE(reader.parseFormatText(text({
        "@frt_orig",
        "%N Survey CSV",
        "#L F",
        "#W G",
        "&C 1",
        "&P 2",
        "&L 0.5",
        "&W 2",
        "$M \"%s,%.3f,%.3f\"011081082",
        "@AS\"stake-out %s\"",
        "@BA\"file header\"",
        "@BE\"footer\"",
        "@_J\"job %s\"",
    }, "\r\n").c_str()));
    EXPECT_EQ(reader.getVersion(), 2);
    EXPECT_STREQ(format().getName(), "Survey CSV");
    EXPECT_EQ(format().getUnitLetter(2), 'F');
    EXPECT_EQ(format().getUnitLetter(1), 'G');
    EXPECT_DOUBLE_EQ(format().getScaleFactor(2), 0.5);
    EXPECT_DOUBLE_EQ(format().getScaleFactor(1), 2.0);
    ASSERT_EQ(format().getLineCount(), 5);
    // Version 2 letters are mapped to the same numeric keys that version 1 spells out in digits,
    // so both versions fill one line store. The digits after the text are plain three-digit value
    // ids: 011081082 gives 11, 81 and 82.
    EXPECT_EQ(lineAt(0)->key, (FormatLineKeyT{1, 7, 10, 0}));
    EXPECT_STREQ(lineAt(0)->text, "%s,%.3f,%.3f");
    ASSERT_EQ(lineAt(0)->fieldCount, 3);
    EXPECT_EQ(lineAt(0)->fields[2].valueId, 82);
    EXPECT_EQ(lineAt(0)->fields[2].unitClass, 0);
    // The version 2 line has no digits for flags; the reader sets this one itself.
    EXPECT_EQ(lineAt(0)->fields[2].flags, FIELD_SCALE);
    EXPECT_EQ(lineAt(1)->key, (FormatLineKeyT{1, 3, 0, 0}));
    EXPECT_EQ(lineAt(1)->items[0], 101u);
    EXPECT_EQ(lineAt(2)->key.type, 4);
    EXPECT_EQ(lineAt(3)->key.type, 5);
    EXPECT_EQ(lineAt(4)->key, (FormatLineKeyT{1, 2, 13, 0}));
    EXPECT_EQ(FormatListC::currentEntry().content, 1);
    EXPECT_EQ(FormatListC::currentEntry().loadError, 0);

    // Version 2 is stricter in places: a comment line is refused where version 1 skips it, and two
    // digits do not make a value id. "&C" takes free text.
    const struct
    {
        const char* line;
        short result;
    } cases[] = {
        {"#L Q", 2}, {"#W M", 2}, {"&L 2 x", 2}, {"$Q \"x\"", 2}, {"$M \"x\"01", 2}, {"@AQ\"x\"", 2},
        {"@BX\"x\"", 2}, {"@_Z\"x\"", 2}, {"@A \"x\"", 2}, {"// no comments here", 2}, {"&C anything", 0},
    };
    for (const auto& c : cases)
    {
        FormatListC other;
        ASSERT_EQ(other.readFormatLine("@frt_orig", 0), FormatListC::LINE_ACCEPTED);
        // Version 2 has no instrument line, so content may start at index 1.
        EXPECT_EQ(other.readFormatLine(c.line, 1), c.result) << c.line;
    }
}

TEST_F(FrtReaderTest, AssumedHeaderAndTheKeptText)
{
    FormatListC reader;
    // The first line is already a format line; the reader then takes the text as version 2 and
    // puts "@frt_orig" in front of what it keeps.
    ASSERT_TRUE(reader.parseFormatText(text({"$M \"%s\"011", "%N Plain"}, "\r\n").c_str()));
    EXPECT_EQ(reader.getVersion(), 2);
    EXPECT_EQ(format().getLineCount(), 1);
    // The length leaves out the closing 0x1A, hence the + 1. Each kept line is followed by two
    // zero bytes: 9 + 2, 10 + 2 and 8 + 2 make 33, and 0x1A is the 34th. The explicit 34 is needed
    // because the literal contains zeros.
    const std::string kept(FormatListC::getTextBuffer(), FormatListC::getTextLength() + 1);
    EXPECT_EQ(kept, std::string("@frt_orig\0\0$M \"%s\"011\0\0%N Plain\0\0\x1A", 34));

    // A header the reader does not know.
    EXPECT_FALSE(reader.parseFormatText(text({"@unknown", "$M \"x\""}).c_str()));
    EXPECT_EQ(reader.readFormatLine("@xyz", 0), FormatListC::LINE_BAD_HEADER);

    // No line at all; a text past 98,304 bytes; a line longer than 2,047.
    EXPECT_FALSE(reader.parseFormatText("\x1A"));
    EXPECT_FALSE(reader.parseFormatText(nullptr));
    std::string big = "@frt_orig\n";
    while (big.size() < FormatListC::MAX_FILE_SIZE + 10)
        big += "&C 1\n";
    EXPECT_FALSE(reader.parseFormatText((big + '\x1A').c_str()));
    // "%N " and 2,045 letters make 2,048 characters, one too many for a line.
    EXPECT_FALSE(reader.parseFormatText(text({"@frt_orig", "%N " + std::string(2045, 'n')}).c_str()));
    EXPECT_TRUE(reader.parseFormatText(text({"@frt_orig", "%N " + std::string(197, 'n')}).c_str()));
    // A last line without a line feed ends at 0x1A.
    EXPECT_TRUE(reader.parseFormatText("@frt_orig\n%N Last\x1A"));
    EXPECT_STREQ(format().getName(), "Last");
}

TEST_F(FrtReaderTest, TheTextBufferHoldsWhatFits)
{
    FormatListC reader;
    std::string many = "@frt_orig\n";
    const std::string comment = "&C " + std::string(1990, 'c') + "\n";
    // Each added line is 1,994 bytes and the loop stops after 49 of them, at 10 + 49 * 1,994 =
    // 97,716 bytes. With two zero bytes kept in place of each of the 50 line feeds the text grows
    // to 97,766, which is past the buffer though the file itself would fit.
    while (many.size() + comment.size() < FormatListC::MAX_FILE_SIZE - 100)
        many += comment;
    // Under 98,304 bytes of file, but more than the 97,754 the buffer holds.
    EXPECT_FALSE(reader.parseFormatText((many + '\x1A').c_str()));
    EXPECT_LE(FormatListC::getTextLength(), FormatListC::TEXT_BUFFER_SIZE - 1);
    // Even after a failed read the kept part is closed by 0x1A, so code that walks the buffer
    // still finds an end.
    EXPECT_EQ(FormatListC::getTextBuffer()[FormatListC::getTextLength()], '\x1A');
}
