// The GSI side of the exchange formats: the word lists under each GSI mask
// through the real encoder, the section marks, the field writers' values in
// the temporary pool, and the provider the common services reach: records
// sent to the serial interface, the active code list and the code list's
// cut-back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ExchangeFixture.h"
#include "app/exchange/export/GsiWordLists.h"
#include "app/exchange/export/RecordFieldWriters.h"
#include "app/framework/TimeStampT.h"
#include "app/services/SerialRecords.h"
#include "app/storage/FSCodelistC.h"
#include "app/storage/FSCodelistNameC.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSTypes.h"
#include "devices/SystemUtility/GsiCodecIC.h"
#include "devices/channels/ComChannelHolderC.h"
#include "platform/CoreTypes.h"

namespace
{
using exchangetest::ExchangeFixture;

// Sets device statuses and system values, lets the record printer, the section marks, the field
// writers and the serial sender work from them, and compares the printed text, pool values and
// sent lines with fixed expectations. The tests work on shared device services, so each sets the
// statuses its result depends on before it prints. One helper turns a record kind and a mask into
// a printed line, another reads back what a field writer stored. A test that installs its own
// encoder or channel holder puts the usual one back before it ends, because the installed pointer
// outlives the test body.
const double GSITEST_DEGREE = 3.14159265358979323846 / 180.0;

class GsiRecordsTest : public ExchangeFixture
{
protected:
    // The line of the record kind under the mask; the encoder's answer in rc.
    std::string line(int kind, int mask, bool exportVariant, short* rc = nullptr)
    {
        // Status 135 holds the mask and is not put back afterwards, so a print later in the same
        // test still runs under the last mask given here.
        EXPECT_EQ(devSetStatus(135, static_cast<short>(mask)), 0);
        std::vector<char> buffer(OUTPUT_LINE_SIZE, '\0');
        const short result = printGsiRecord(buffer.data(), kind, exportVariant);
        if (rc != nullptr)
            *rc = result;
        // A failed print gives an empty string whatever the buffer holds; callers that need the
        // reason pass rc.
        return result == 0 ? std::string(buffer.data()) : std::string();
    }
    // Returns the stored value, not the display value. The unit and the text go out only when
    // asked for, and a null text comes back as an empty string.
    static double poolValue(unsigned short id, SPL_UNIT* kind = nullptr, std::string* text = nullptr)
    {
        // Value starts at -1.0, so a read that fills nothing does not pass for a stored 0.0.
        char* t = nullptr;
        double display = 0.0;
        double value = -1.0;
        SPL_UNIT k = SPL_UNIT_TEXT;
        char precision = 0;
        EXPECT_EQ(devGetTempPoolData(id, t, display, value, k, precision), 0) << id;
        if (kind != nullptr)
            *kind = k;
        if (text != nullptr)
            *text = t != nullptr ? t : "";
        return value;
    }
};

// Counts the encoder's calls, passing them to the real one.
class CountingEncoderD : public GsiCodecIC
{
public:
    // Borrows the real encoder without owning it; that encoder has to outlive this object.
    explicit CountingEncoderD(GsiCodecIC* real) : m_real(real) {}
    short scanPrintFormat_GSI8(char* t, unsigned short size, char* line) override
    {
        // Counted before the call is passed on, so a line the real encoder refuses counts too.
        ++calls;
        return m_real->scanPrintFormat_GSI8(t, size, line);
    }
    short scanPrintFormat_GSI16(char* t, unsigned short size, char* line) override
    {
        ++calls;
        return m_real->scanPrintFormat_GSI16(t, size, line);
    }
    // Word conversion is passed on uncounted, which keeps the counter to line encodings only.
    short GSIWordToSystem(const char* w, unsigned short& i, char* d, double& v, SPL_UNIT& u) override
    {
        return m_real->GSIWordToSystem(w, i, d, v, u);
    }
    short printFormat(char* text) override { return m_real->printFormat(text); }
    unsigned long getCutWordCount() const override { return m_real->getCutWordCount(); }
    // GSI8 and GSI16 lines share one counter, so a test need not know which width is active.
    int calls = 0;

private:
    GsiCodecIC* m_real;
};

// The order of the words counts, not just their presence. For a measurement, mask 0 ends in 51,
// 87, 88; mask 1 puts 81, 82, 83 in place of 51 and drops 88; mask 2 keeps 51 and adds the
// coordinates after 87.
TEST_F(GsiRecordsTest, TheGsiMaskChoosesTheWordsOfEachRecordKind)
{
    struct CaseT
    {
        int kind;
        int mask;
        std::vector<int> words; // empty: no line (26)
    };
    const std::vector<int> code{41, 42, 43, 44, 45, 46, 47, 48, 49};
    const CaseT cases[] = {
        {GSI_KIND_STATION, 0, {}},
        {GSI_KIND_MEASUREMENT, 0, {11, 21, 22, 31, 51, 87, 88}},
        {GSI_KIND_MEASUREMENT, 1, {11, 21, 22, 31, 81, 82, 83, 87}},
        {GSI_KIND_STATION, 2, {11, 84, 85, 86, 88}},
        {GSI_KIND_ORIENTATION_TARGET, 2, {11, 81, 82, 83}},
        {GSI_KIND_TRAVERSE_TARGET, 2, {11, 81, 82, 83}},
        {GSI_KIND_MEASUREMENT, 2, {11, 21, 22, 31, 51, 87, 81, 82, 83}},
        {GSI_KIND_CODE, 0, code},
        {GSI_KIND_CODE, 1, code},
        {GSI_KIND_CODE, 2, code},
        {GSI_KIND_NONE, 2, {}},
        // A point with coordinates only: what it holds, under every mask.
        {GSI_KIND_POINT_COORDINATES, 0, {11, 81, 82, 83}},
        {GSI_KIND_POINT_COORDINATES, 1, {11, 81, 82, 83}},
        {GSI_KIND_POINT_COORDINATES, 2, {11, 81, 82, 83}},
        {GSI_KIND_POINT_PLAN, 0, {11, 81, 82}},
        {GSI_KIND_POINT_HEIGHT, 1, {11, 83}},
        {GSI_KIND_POINT_ID, 2, {11}},
    };
    for (const CaseT& c : cases)
    {
        short rc = -1;
        const std::string got = line(c.kind, c.mask, true, &rc);
        // A kind without words under the mask has to answer 26, not 0 with an empty line: a
        // station gives 26 under mask 0 but prints five words under mask 2.
        EXPECT_EQ(rc, c.words.empty() ? 26 : 0) << c.kind << " mask " << c.mask;
        EXPECT_EQ(words(got), c.words) << c.kind << " mask " << c.mask << ": " << got;
        // The guard is needed because size() - 2 wraps around on an empty string and substr would
        // throw.
        if (!got.empty())
            EXPECT_EQ(got.substr(got.size() - 2), "\r\n");
    }
}

TEST_F(GsiRecordsTest, ExportLinesAreNumberedFromTheResetCounterStationLinesAreNot)
{
    ASSERT_EQ(devSetSysValue(920, 1.0, false), 0);
    for (const char* block : {"0001", "0002", "0003"})
        EXPECT_EQ(line(GSI_KIND_MEASUREMENT, 0, true).substr(0, 7), std::string("11") + block + "+");
    // Four dots stand where the block number would be, so the sign stays at the same position in
    // numbered and unnumbered lines.
    EXPECT_EQ(line(GSI_KIND_STATION, 2, true).substr(0, 7), "11....+");
    // The recording variant numbers nothing either.
    EXPECT_EQ(line(GSI_KIND_MEASUREMENT, 0, false).substr(0, 7), "11....+");
}

TEST_F(GsiRecordsTest, SectionMarksCarryTheMaskDigit)
{
    ASSERT_EQ(devSetStatus(135, 2), 0);
    char mark[64] = {};
    ASSERT_TRUE(buildSectionMark(GSI_KIND_MEASUREMENT, mark, sizeof mark));
    EXPECT_STREQ(mark, "#Meas2#");
    ASSERT_TRUE(buildSectionMark(101, mark, sizeof mark));
    EXPECT_STREQ(mark, "#Measured Chainage &Offset2#");
    // The device services print no marks: the line comes from the word list.
    EXPECT_EQ(printSectionMark(GSI_KIND_MEASUREMENT), 26);
    EXPECT_EQ(printSectionMark(GSI_KIND_NONE), 26);

    GsiCodecIC* real = GsiCodecIC::instance();
    CountingEncoderD counting(real);
    GsiCodecIC::install(&counting);
    short rc = -1;
    EXPECT_EQ(line(GSI_KIND_NONE, 2, true, &rc), "");
    EXPECT_EQ(rc, 26);
    // The kind without words still reaches the encoder once; this is the baseline for the unknown
    // kind below, which must leave the count at 1.
    EXPECT_EQ(counting.calls, 1);
    EXPECT_EQ(printSectionMark(999), 10);
    EXPECT_EQ(line(999, 2, true, &rc), "");
    EXPECT_EQ(rc, 10);
    EXPECT_EQ(counting.calls, 1) << "no encoder for a kind outside the table";
    // The counting encoder is a local object, so leaving it installed would leave a dangling
    // pointer behind.
    GsiCodecIC::install(real);
}

// The mark kept from the call before is the one built anew for the same kind
// and mask status only: a change of either, back and forth, and a kind
// without a mark in between.
TEST_F(GsiRecordsTest, KeptSectionMarksFollowTheKindAndTheMask)
{
    struct StepT
    {
        // Neighbouring steps repeat the pair, change only the mask (0 to 1) or change only the
        // kind. The run 101, 999, 101 checks that a failed lookup neither returns the old mark nor
        // spoils the next one.
        int kind;
        short mask;
    } const steps[] = {
        {GSI_KIND_MEASUREMENT, 0}, {GSI_KIND_MEASUREMENT, 0}, {GSI_KIND_MEASUREMENT, 1}, {11, 1},
        {GSI_KIND_MEASUREMENT, 1}, {101, 2}, {999, 2}, {101, 2}, {GSI_KIND_NONE, 0}, {GSI_KIND_MEASUREMENT, 2},
        {24, 2}, {GSI_KIND_MEASUREMENT, 0},
    };
    for (const StepT& step : steps)
    {
        // buildSectionMark takes its mask from status 135 while sectionMarkWith gets it as an
        // argument, so both must be given the same mask for the comparison to mean anything.
        ASSERT_EQ(devSetStatus(135, step.mask), 0);
        char built[64] = {};
        const bool known = buildSectionMark(step.kind, built, sizeof built);
        const char* kept = sectionMarkWith(step.kind, step.mask);
        if (!known)
        {
            EXPECT_EQ(kept, nullptr) << step.kind;
            continue;
        }
        ASSERT_NE(kept, nullptr) << step.kind;
        EXPECT_STREQ(kept, built) << step.kind << " mask " << step.mask;
        EXPECT_EQ(printSectionMark(step.kind, step.mask), 26);
    }
    // A status outside the masks still gives its digit.
    EXPECT_STREQ(sectionMarkWith(GSI_KIND_MEASUREMENT, 7), "#Meas7#");
    EXPECT_STREQ(sectionMarkWith(GSI_KIND_MEASUREMENT, 0), "#Meas0#");
}

TEST_F(GsiRecordsTest, FieldWritersStoreGsiAndUserFormValues)
{
    // The missing value: 0.0 for GSI, kept for a user format.
    SPL_UNIT kind = SPL_UNIT_TEXT;
    // The two units are alternatives: the last flag picks the second one for GSI and the first one
    // for a user format.
    EXPECT_EQ(writeNumberValue(31, INVALID_DOUBLE, SPL_UNIT_NUMBER2, SPL_UNIT_DISTANCE, true), 0);
    EXPECT_EQ(poolValue(31, &kind), 0.0);
    EXPECT_EQ(kind, SPL_UNIT_DISTANCE);
    EXPECT_EQ(writeNumberValue(31, INVALID_DOUBLE, SPL_UNIT_NUMBER2, SPL_UNIT_DISTANCE, false), 0);
    EXPECT_EQ(poolValue(31, &kind), INVALID_DOUBLE);
    EXPECT_EQ(kind, SPL_UNIT_NUMBER2);

    // The highest id of the pool, and one beyond.
    EXPECT_EQ(writeNumberValue(2222, 4.5, SPL_UNIT_NUMBER, SPL_UNIT_NUMBER, true), 0);
    EXPECT_EQ(poolValue(2222), 4.5);
    EXPECT_EQ(writeNumberValue(2223, 4.5, SPL_UNIT_NUMBER, SPL_UNIT_NUMBER, true), 5);

    // With the GSI flag set, signs, blanks and leading zeros are stripped, but a last zero stays:
    // "+0012" becomes "12" and "000" becomes "0". An empty text stays empty.
    struct StripT
    {
        const char* given;
        const char* stored;
    };
    for (const StripT& s : {StripT{"+0012", "12"}, StripT{"-5", "5"}, StripT{"  7", "7"}, StripT{"000", "0"},
                            StripT{"", ""}, StripT{"-0", "0"}})
    {
        std::string text;
        EXPECT_EQ(writeTextValue(11, s.given, true), 0) << s.given;
        poolValue(11, &kind, &text);
        EXPECT_EQ(text, s.stored) << s.given;
        EXPECT_EQ(kind, SPL_UNIT_TEXT);
    }
    // Seventeen characters still fit; the eighteenth is answered with 2.
    EXPECT_EQ(writeTextValue(11, "ABCDEFGHIJKLMNOPQ", false), 0);
    EXPECT_EQ(writeTextValue(11, "ABCDEFGHIJKLMNOPQR", false), 2);

    EXPECT_EQ(writeTimeStamp(nullptr, true), 10);
    const TimeStampT stamp = TimeStampT::fromDate(2008, 3, 9, 14, 25, 36);
    EXPECT_EQ(writeTimeStamp(&stamp, true), 0);
    // The stamp is spread over separate ids: 14:25:36 goes to 114, 112 and 111, the 9th of March
    // to 121 and 122. The year is stored twice, as 8 in 123 and as 2008 in 124.
    const std::vector<std::pair<unsigned short, double>> parts{{111, 36}, {112, 25}, {114, 14}, {121, 9},
                                                                {122, 3},  {123, 8},  {124, 2008}};
    for (const auto& [id, value] : parts)
        EXPECT_EQ(poolValue(id), value) << id;

    char text[32] = {};
    EXPECT_EQ(copyFlagText(text, sizeof text, true), 0);
    EXPECT_STREQ(text, "Hz right");
    EXPECT_EQ(copyFlagText(text, sizeof text, false), 0);
    EXPECT_STREQ(text, "Hz left");
}

TEST_F(GsiRecordsTest, AnglesSplitIntoDegreesMinutesAndSecondsWithTheirCarries)
{
    struct CaseT
    {
        double degrees; // the angle in decimal degrees
        double d;
        double m;
        double s;
    };
    // Seconds that round up to 60 carry on: 10° 29' 59.6" becomes 10° 30' 0", and 359° 59' 59.7"
    // runs through the full circle to 0. A negative angle whose degrees come to zero gets -1e-15
    // there, since a plain 0 would lose the sign.
    const CaseT cases[] = {
        {10.0 + 29.0 / 60.0 + 59.6 / 3600.0, 10, 30, 0},
        {359.0 + 59.0 / 60.0 + 59.7 / 3600.0, 0, 0, 0},
        {-0.5, -1e-15, 30, 0},
        {12.0 + 3.0 / 60.0 + 4.0 / 3600.0, 12, 3, 4},
        {0.0, 0, 0, 0},
        {-(359.0 + 59.0 / 60.0 + 59.7 / 3600.0), -1e-15, 0, 0},
    };
    for (const CaseT& c : cases)
    {
        double d = 0, m = 0, s = 0;
        splitAngle(c.degrees * GSITEST_DEGREE, d, m, s);
        EXPECT_EQ(d, c.d) << c.degrees;
        EXPECT_EQ(m, c.m) << c.degrees;
        // The sexagesimal conversion carries a hundredth of a second.
        EXPECT_NEAR(s, c.s, 0.011) << c.degrees;
    }
    double d = 0, m = 0, s = 0;
    // The missing value is handed on as it is instead of being split like an angle.
    splitAngle(INVALID_DOUBLE, d, m, s);
    EXPECT_EQ(d, INVALID_DOUBLE);
    EXPECT_EQ(s, INVALID_DOUBLE);
}

TEST_F(GsiRecordsTest, ARecordSentWithStatus76ReachesTheSerialLineAsItsGsiLine)
{
    // This text comes back in word 11 of the line, filled up with zeros to eight digits: 00000101.
    ASSERT_EQ(devSetSysAscii(910, "101"), 0);
    ASSERT_EQ(devSetStatus(188, 0), 0);
    ASSERT_EQ(devSetStatus(75, 0), 0);

    // No confirmation: the line alone, 0 at once.
    EXPECT_EQ(sendFormatRecordRs232("#MeasRec#", 10, "w"), 0);
    ASSERT_EQ(m_line.sent.size(), 1u);
    EXPECT_EQ(words(m_line.sent[0]), (std::vector<int>{11, 21, 22, 31, 51, 87, 88}));
    EXPECT_EQ(m_line.sent[0].substr(0, 16), "11....+00000101 ");

    // Confirmed: the line, "w", the answer read.
    ASSERT_EQ(devSetStatus(75, 1), 0);
    m_line.sent.clear();
    // The line double holds this answer for the moment "w" has been sent, so the sender finds one
    // to read.
    m_line.answer = "?";
    m_line.answerAfter = "w";
    EXPECT_EQ(sendFormatRecordRs232("#MeasRec#", 10, "w"), 0);
    ASSERT_EQ(m_line.sent.size(), 2u);
    EXPECT_EQ(m_line.sent[1], "w");

    // No answer: box 6270 after 3,000 ms on the manual clock, 20, 188 restored.
    m_line.sent.clear();
    m_line.answer.clear();
    const std::uint64_t start = m_clock.nowMs();
    short result = -1;
    std::vector<int> boxes;
    {
        // The wait runs on the manual clock, so the pump has to advance it while the send is
        // blocked; no real three seconds pass.
        entry::ClockPumpC pump(m_clock, 100, [] { return false; });
        boxes = boxesOf([&] { result = sendFormatRecordRs232("#MeasRec#", 10, "w"); });
    }
    EXPECT_EQ(result, 20);
    EXPECT_EQ(boxes, (std::vector<int>{6270}));
    EXPECT_GE(m_clock.nowMs() - start, 3000u);
    EXPECT_EQ(status(188), 0);
    // The line and the "w" had both gone out before the wait ran out, so a result of 20 does not
    // mean that nothing was sent.
    EXPECT_EQ(m_line.sent.size(), 2u);

    // A code: one line of its nine words; corrections: nothing, 0.
    ASSERT_EQ(devSetStatus(75, 0), 0);
    ASSERT_EQ(devSetSysAscii(41, "WALL"), 0);
    ASSERT_EQ(devSetSysAscii(42, "12"), 0);
    m_line.sent.clear();
    EXPECT_EQ(sendFormatRecordRs232("#CodeRec#", 12, "w"), 0);
    ASSERT_EQ(m_line.sent.size(), 1u);
    EXPECT_EQ(words(m_line.sent[0]), (std::vector<int>{41, 42, 43, 44, 45, 46, 47, 48, 49}));
    // The code's list numbers its lines: word 41 carries the block number.
    EXPECT_EQ(m_line.sent[0].substr(6, 26), "+0000WALL 42....+00000012 ");
    // Skipping six characters leaves out the word number and the block number. "WALL" is filled up
    // with zeros on the left to eight characters, just as "12" is.
    m_line.sent.clear();
    EXPECT_EQ(sendFormatRecordRs232("#CORRECTIONS#", 18, "w"), 0);
    EXPECT_TRUE(m_line.sent.empty());
    // Nothing went to the export's scratch file.
    EXPECT_FALSE(std::filesystem::exists(m_root.host("Internal Memory/data.tmp")));
    EXPECT_FALSE(std::filesystem::exists(m_root.host("Hard Disk/data.tmp")));

    // Before any channel has received a line the send fails with 6.
    ComChannelHolderC* holder = ComChannelHolderC::getInstance();
    // The case depends on a holder without a channel, so this is checked before the holder
    // replaces the line double.
    ASSERT_EQ(holder->channel(), nullptr);
    ComChannelHolderIC::install(holder);
    EXPECT_EQ(sendFormatRecordRs232("#MeasRec#", 10, "w"), 6);
    // The line double goes back first; destroying the holder while it is still installed would
    // leave a dangling pointer.
    ComChannelHolderIC::install(&m_line);
    ComChannelHolderC::destroyInstance();
}

TEST_F(GsiRecordsTest, TheCodeListIsCutBackInRecordOrderAndTheActiveListSet)
{
    for (const char* name : {"C1", "C2", "C3", "C4", "C5"})
    {
        FSCodelistC code;
        code.setCode(name);
        ASSERT_TRUE(code.store()) << name;
    }
    ExchangeFormatsIC* formats = ExchangeFormatsIC::instance();
    ASSERT_NE(formats, nullptr);
    // The count is the number of codes to keep: of the five stored, the first three in record
    // order remain.
    EXPECT_TRUE(formats->truncateCodeList(3, false));
    std::vector<std::string> kept;
    FSItemIteratorC walk;
    // With wrap-around on, next() would go back to the first record and the loop below would not
    // end.
    walk.setWrapAround(false);
    // If the walk finds no start, the list stays empty and the comparison below fails, instead of
    // a record being read that is not there.
    if (walk.startOn(FS_CONTENT_CODELIST, FS_CODELIST_JOB, FS_ITEM_CODELIST, true, false))
        do
        {
            FSRecordRefT ref;
            walk.getCurrentRef(ref);
            FSCodelistC code;
            ASSERT_TRUE(code.load(ref));
            kept.push_back(code.getCode());
        } while (walk.next());
    EXPECT_EQ(kept, (std::vector<std::string>{"C1", "C2", "C3"}));

    EXPECT_TRUE(formats->setActiveCodeListNo(1000));
    // The number is read back from system value 427; the default of 0.0 differs from 1000, so a
    // value that was never set fails the check.
    EXPECT_EQ(devGetSysValueOr(427, 0.0), 1000.0);
}
} // namespace
