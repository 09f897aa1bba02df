// The print and scan engine: lines printed through the conversion engine
// with the printed line handed to the value source, and text fed in pieces
// scanned against a format's kind-2 lines into the real temporary pool.
#include <gtest/gtest.h>

#include <string>

#include "UserFormatFixture.h"
#include "app/exchange/userformat/CPSEngineQuill.h"
#include "app/framework/DevFacade.h"
#include "platform/CoreTypes.h"

namespace
{
using userformattest::UserFormatFixture;

// A fresh descriptor has the length class, so the class is set to none here: these tests compare
// the stored values with the very numbers in the text.
FormatFieldT scanField(std::uint16_t id, std::uint8_t kind)
{
    FormatFieldT f;
    f.valueId = id;
    f.valueKind = kind;
    f.unitClass = FORMAT_CLASS_NONE;
    return f;
}

// Kind 2 marks the lines a scan uses. Type 1 is a body line, tried for each record, and type 4 a
// start line, wanted before the body lines.
FormatLineKeyT scanKey(std::uint8_t type, std::int32_t code = 14)
{
    FormatLineKeyT key;
    key.kind = 2;
    key.type = type;
    key.code = code;
    return key;
}

class CPSEngineQuillTest : public UserFormatFixture
{
protected:
    void SetUp() override
    {
        UserFormatFixture::SetUp();
        // The temporary pool is reached through free functions and outlives a test. Without this,
        // values stored by an earlier test could pass for scanned ones, and the checks for values
        // not stored would fail.
        devCleanTempPool();
    }
    static double number(std::uint16_t id)
    {
        char* text = nullptr;
        double display = 0.0, value = 0.0;
        // Starts as the text kind, so a call that leaves it untouched reads as no number. A value
        // of another kind gives INVALID_DOUBLE as well.
        SPL_UNIT kind = SPL_UNIT_TEXT;
        char precision = 0;
        devGetTempPoolData(id, text, display, value, kind, precision);
        return kind == SPL_UNIT_NUMBER2 ? value : INVALID_DOUBLE;
    }
    static std::string text(std::uint16_t id)
    {
        char* t = nullptr;
        double display = 0.0, value = 0.0;
        // The reverse of number(): starts as a number kind, so the result counts as text only if
        // the pool says so and hands back a pointer. The text is copied into the string at once.
        SPL_UNIT kind = SPL_UNIT_NUMBER;
        char precision = 0;
        devGetTempPoolData(id, t, display, value, kind, precision);
        return kind == SPL_UNIT_TEXT && t != nullptr ? t : "<none>";
    }
    // The body line "%f,%f,%s" of code 14: easting, northing, point id.
    void pointLine(const char* templateText = "%f,%f,%s")
    {
        line(templateText, {scanField(81, 8), scanField(82, 8), scanField(11, 11)}, scanKey(1));
    }
    CPSEngineQuill m_engine;
};
} // namespace

TEST_F(CPSEngineQuillTest, ARecordInOneText)
{
    pointLine();
    ASSERT_EQ(m_engine.startScan(&m_format, 14), FORMAT_RC_DONE);
    // The text stops exactly where the template does, so the last conversion is taken as complete
    // and nothing waits for a terminator.
    EXPECT_EQ(m_engine.scanText("100.5,200.25,P1"), CPSEngineQuill::SCAN_RC_MATCHED);
    EXPECT_EQ(number(81), 100.5);
    EXPECT_EQ(number(82), 200.25);
    EXPECT_EQ(text(11), "P1");
    EXPECT_FALSE(m_engine.isScanClosed());
    // A call without text closes the scan.
    EXPECT_EQ(m_engine.scanText(""), CPSEngineQuill::SCAN_RC_MATCHED);
    EXPECT_TRUE(m_engine.isScanClosed());
    // A closed scan takes no more text. The call repeats the last result, but the pool still holds
    // P1.
    EXPECT_EQ(m_engine.scanText("1,2,P2"), CPSEngineQuill::SCAN_RC_MATCHED);
    EXPECT_EQ(text(11), "P1");
}

TEST_F(CPSEngineQuillTest, ARecordInPiecesWaitsAndResumesItsConversion)
{
    pointLine();
    ASSERT_EQ(m_engine.startScan(&m_format, 14), FORMAT_RC_DONE);
    // The text ends inside the second number while the template still wants a comma, so further
    // digits could follow. The scan keeps its place instead of storing 200 too early.
    EXPECT_EQ(m_engine.scanText("100.5,200"), CPSEngineQuill::SCAN_RC_WAITING);
    EXPECT_NE(m_engine.getScanState() & CPSEngineQuill::SCAN_WAITING, 0u);
    // A call without text while a line waits does not close.
    EXPECT_EQ(m_engine.scanText(nullptr), CPSEngineQuill::SCAN_RC_WAITING);
    EXPECT_FALSE(m_engine.isScanClosed());
    EXPECT_EQ(m_engine.scanText(",P1"), CPSEngineQuill::SCAN_RC_MATCHED);
    EXPECT_EQ(number(81), 100.5);
    EXPECT_EQ(number(82), 200.0);
    EXPECT_EQ(text(11), "P1");

    // A number split across two calls is read whole.
    m_engine.startScan(&m_format, 14);
    EXPECT_EQ(m_engine.scanText("1.5,2"), CPSEngineQuill::SCAN_RC_WAITING);
    // "2" from the first call and "0.75" from this one join to 20.75.
    EXPECT_EQ(m_engine.scanText("0.75,P"), CPSEngineQuill::SCAN_RC_MATCHED);
    EXPECT_EQ(number(82), 20.75);
    EXPECT_EQ(text(11), "P");
}

TEST_F(CPSEngineQuillTest, TextsEndOnlyAtTabsAndLineEnds)
{
    line("%s,%f", {scanField(11, 11), scanField(81, 8)}, scanKey(1));
    ASSERT_EQ(m_engine.startScan(&m_format, 14), FORMAT_RC_DONE);
    // %s takes the comma and the number along with P1. As the template goes on after it, the line
    // waits, and the line end that finally stops the text stands where the template wants a comma,
    // so nothing reaches value 81.
    EXPECT_EQ(m_engine.scanText("P1,100.5"), CPSEngineQuill::SCAN_RC_WAITING);
    EXPECT_EQ(m_engine.scanText("\n"), CPSEngineQuill::SCAN_RC_NO_MATCH);
    EXPECT_EQ(number(81), INVALID_DOUBLE);
}

TEST_F(CPSEngineQuillTest, TwoRecordsInOneText)
{
    pointLine("%f,%f,%s\n");
    ASSERT_EQ(m_engine.startScan(&m_format, 14), FORMAT_RC_DONE);
    // One call works through as many records as the text holds. They share the same ids, so the
    // pool ends up with the last one, 3 and P2.
    EXPECT_EQ(m_engine.scanText("1,2,P1\n3,4,P2\n"), CPSEngineQuill::SCAN_RC_MATCHED);
    EXPECT_EQ(number(81), 3.0);
    EXPECT_EQ(text(11), "P2");
    // The second record split: the first matched, the second waits.
    EXPECT_EQ(m_engine.scanText("5,6,P3\n7,8"), CPSEngineQuill::SCAN_RC_WAITING);
    EXPECT_EQ(text(11), "P3");
    EXPECT_EQ(m_engine.scanText(",P4\n"), CPSEngineQuill::SCAN_RC_MATCHED);
    EXPECT_EQ(text(11), "P4");
    EXPECT_EQ(number(82), 8.0);
}

TEST_F(CPSEngineQuillTest, AValueKindThatDoesNotSuitStopsTheStores)
{
    // %f reads a floating-point number, but the second field is declared with kind 4, a whole
    // number. Storing stops there: 81 is in the pool, 82 is not, and neither is the text after it,
    // though P9 itself reads well.
    line("%f,%f,%s", {scanField(81, 8), scanField(82, 4), scanField(11, 11)}, scanKey(1));
    ASSERT_EQ(m_engine.startScan(&m_format, 14), FORMAT_RC_DONE);
    m_engine.scanText("1.5,2.5,P9");
    EXPECT_NE(m_engine.getScanState() & CPSEngineQuill::SCAN_BAD_KIND, 0u);
    EXPECT_EQ(number(81), 1.5);
    EXPECT_EQ(number(82), INVALID_DOUBLE);
    EXPECT_EQ(text(11), ""); // as the cleared pool holds it
}

TEST_F(CPSEngineQuillTest, BodyLinesAreTriedInTurn)
{
    line("A;%f", {scanField(81, 8)}, scanKey(1));
    line("B;%f;%d", {scanField(82, 8), scanField(83, 4)}, scanKey(1));
    line("A;%f", {scanField(84, 8)}, scanKey(1, 15)); // another code
    ASSERT_EQ(m_engine.startScan(&m_format, 14), FORMAT_RC_DONE);
    // The first line fails at its letter A, so the same text is tried against the second. -17 ends
    // both text and template and is taken without waiting.
    EXPECT_EQ(m_engine.scanText("B;2.5;-17"), CPSEngineQuill::SCAN_RC_MATCHED);
    EXPECT_EQ(number(81), INVALID_DOUBLE);
    EXPECT_EQ(number(82), 2.5);
    EXPECT_EQ(number(83), -17.0);
    // Each record begins again with the first line, even though the second matched last.
    EXPECT_EQ(m_engine.scanText("A;7"), CPSEngineQuill::SCAN_RC_MATCHED);
    EXPECT_EQ(number(81), 7.0);
    // No line matches: the text is dropped.
    EXPECT_EQ(m_engine.scanText("C;1"), CPSEngineQuill::SCAN_RC_NO_MATCH);
    EXPECT_NE(m_engine.getScanState() & CPSEngineQuill::SCAN_NO_LINE_LEFT, 0u);
    // The dropped text leaves nothing behind: this record is read from its own first character.
    // The line of code 15 has the same template but is not tried, so 84 stays empty.
    EXPECT_EQ(m_engine.scanText("A;8"), CPSEngineQuill::SCAN_RC_MATCHED);
    EXPECT_EQ(number(81), 8.0);
    EXPECT_EQ(number(84), INVALID_DOUBLE);
}

TEST_F(CPSEngineQuillTest, ConversionsOfTheScan)
{
    line("%3d|%o|%x|%x|%2s|%c|%i|%e|%5f|%g;", {scanField(90, 0), scanField(91, 3), scanField(92, 0), scanField(93, 1),
                                              scanField(94, 11), scanField(95, 12), scanField(96, 0), scanField(97, 8),
                                              scanField(98, 0), scanField(99, 0)},
         scanKey(1));
    ASSERT_EQ(m_engine.startScan(&m_format, 14), FORMAT_RC_DONE);
    EXPECT_EQ(m_engine.scanText("-12345"), CPSEngineQuill::SCAN_RC_NO_MATCH); // %3d reads 123, '|' wanted
    // %2s can take no more than "ab" of "abc", which leaves a c where the template wants the bar.
    EXPECT_EQ(m_engine.scanText("+12|17|0x1F|fFfF1|abc|Z||-1.5e3|2.50  |1e|"), CPSEngineQuill::SCAN_RC_NO_MATCH);
    m_engine.startScan(&m_format, 14);
    // Octal 17 is 15, 0x1F is 31 with its prefix accepted, and ff is 255. %i meets two bars with
    // nothing between and the line still goes on. %5f takes "2.50" with the blank after it, five
    // characters in all, and a capital E serves as exponent.
    EXPECT_EQ(m_engine.scanText("+12|17|0x1F|ff|ab|Z||-1.5e3|2.50 |7E-1;"), CPSEngineQuill::SCAN_RC_MATCHED);
    EXPECT_EQ(number(90), 12.0);
    EXPECT_EQ(number(91), 15.0);
    EXPECT_EQ(number(92), 31.0);
    EXPECT_EQ(number(93), 255.0);
    EXPECT_EQ(text(94), "ab");
    EXPECT_EQ(text(95), "Z");
    EXPECT_EQ(number(97), -1500.0);
    EXPECT_EQ(number(98), 2.5);
    EXPECT_EQ(number(99), 0.7);
}

TEST_F(CPSEngineQuillTest, StartLinesAndTheEndOfTheScan)
{
    line("HEAD %s\n", {scanField(10, 11)}, scanKey(4));
    pointLine("%f,%f,%s\n");
    ASSERT_EQ(m_engine.startScan(&m_format, 14), FORMAT_RC_DONE);
    EXPECT_EQ(m_engine.scanText("HEAD job7\n"), CPSEngineQuill::SCAN_RC_MATCHED);
    EXPECT_EQ(text(10), "job7");
    // Once the start line has matched, the scan goes over to the body lines and does not ask for
    // HEAD again.
    EXPECT_EQ(m_engine.scanText("1,2,P1\n"), CPSEngineQuill::SCAN_RC_MATCHED);
    EXPECT_EQ(text(11), "P1");

    // A start line that does not match ends the scan.
    m_engine.startScan(&m_format, 14);
    EXPECT_EQ(m_engine.scanText("TAIL x\n"), CPSEngineQuill::SCAN_RC_FINISHED);
    EXPECT_TRUE(m_engine.isScanClosed());

    // A conversion without a field finishes the scan; the next call closes.
    CFormat other;
    FormatLineT* body = nullptr;
    other.addLine(scanKey(1), body);
    body->setText("%f,%f");
    // Two conversions but one field. The scan ends when the second number has no field to go to,
    // and it counts as closed only after one more call.
    body->addField(scanField(81, 8));
    m_engine.startScan(&other, 14);
    EXPECT_EQ(m_engine.scanText("1,2"), CPSEngineQuill::SCAN_RC_FINISHED);
    EXPECT_FALSE(m_engine.isScanClosed());
    EXPECT_EQ(m_engine.scanText("3,4"), CPSEngineQuill::SCAN_RC_FINISHED);
    EXPECT_TRUE(m_engine.isScanClosed());

    // Never started; no format; more text than the buffer holds.
    CPSEngineQuill fresh;
    EXPECT_EQ(fresh.scanText("1,2,P"), CPSEngineQuill::SCAN_RC_FINISHED);
    EXPECT_EQ(fresh.startScan(nullptr, 14), FORMAT_RC_MISSING_ARGUMENT);
    fresh.startScan(&m_format, 14);
    EXPECT_EQ(fresh.scanText(std::string(2048, '9').c_str()), CPSEngineQuill::SCAN_RC_NO_ROOM);
}

TEST_F(CPSEngineQuillTest, PrintingNeedsAttachAndHandsTheLineToTheValueSource)
{
    ASSERT_EQ(devSetTempPoolData(CAdaptorQuill::UNIT_CODE_ID, "", 0.0, SPL_UNIT_TEXT, 0, false), 0);
    ASSERT_EQ(devSetTempPoolData(31, "", 10.0, SPL_UNIT_NUMBER2, 0, false), 0);
    FormatFieldT code;
    code.valueId = CAdaptorQuill::UNIT_CODE_ID;
    code.unitClass = 0;
    FormatFieldT distance;
    distance.valueId = 31;
    // A unit already set in the field, so none is chosen from the format's letters.
    distance.unit = 20;
    FormatLineT& printed = line("%s %.2f", {code, distance}, FormatLineKeyT{});
    CPSEngineQuill engine;
    char output[64] = "old";
    // Without a format the call still reports success, but it empties the output, so a caller does
    // not print the old text.
    EXPECT_EQ(engine.printLine(&printed, output, sizeof output), FORMAT_RC_DONE);
    EXPECT_STREQ(output, "");
    EXPECT_EQ(engine.attach(nullptr), FORMAT_RC_MISSING_ARGUMENT);
    EXPECT_EQ(engine.attach(&m_format), FORMAT_RC_DONE);
    EXPECT_EQ(engine.printLine(&printed, output, sizeof output), FORMAT_RC_DONE);
    EXPECT_STREQ(output, "0 10.00");
}
