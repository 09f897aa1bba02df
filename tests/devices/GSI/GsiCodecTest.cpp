#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <set>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../Units/UnitsDoubles.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/GSI/GsiCodecC.h"
#include "devices/SPLMgr/TPLMgrC.h"
#include "devices/Units/UnitConversionC.h"
#include "platform/CoreTypes.h"
#include "platform/DebugOutput.h"
#include "support/TempRootC.h"

namespace
{
const double GON = 0.01570796326794895;

class GsiCodecTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::setDebugOutputEnabled(false);
        StatusPoolIC::install(&status);
        SPLMgrIC::install(&values);
        UnitConversionC::getInstance();
        pool = TPLMgrC::getInstance();
        pool->init();
        codec = GsiCodecC::getInstance();
        // Gon, metre, three decimals, no rounding; information digits 3 and 2.
        status.m_values = {{40, 0}, {41, 0}, {51, 3}};
        text(321, "3");
        text(322, "2");
    }
    void TearDown() override
    {
        StatusPoolIC::install(nullptr);
        SPLMgrIC::install(nullptr);
        plat::setDebugOutputEnabled(true);
    }

    void text(unsigned short id, const char* t) { ASSERT_EQ(pool->setData(id, t, 0.0, SPL_UNIT_TEXT, 0, false), 0); }
    void number(unsigned short id, double system, SPL_UNIT kind)
    {
        ASSERT_EQ(pool->setData(id, nullptr, system, kind, 3, false), 0);
    }
    std::string gsi8(const char* tpl, short* rc = nullptr) { return encode(tpl, false, rc); }
    std::string gsi16(const char* tpl, short* rc = nullptr) { return encode(tpl, true, rc); }
    std::string encode(const char* tpl, bool wide, short* rc)
    {
        std::vector<char> t(tpl, tpl + std::strlen(tpl) + 1);
        char line[GsiCodecC::MAX_LINE_SIZE];
        std::memset(line, 'Z', sizeof line);
        short r = wide ? codec->scanPrintFormat_GSI16(t.data(), 0, line)
                       : codec->scanPrintFormat_GSI8(t.data(), 0, line);
        if (rc != nullptr)
            *rc = r;
        return line;
    }

    UnitsStatusD status;
    UnitsSysValuesD values;
    TPLMgrC* pool = nullptr;
    GsiCodecC* codec = nullptr;
};

TEST_F(GsiCodecTest, WorkedLinesOfBothWidths)
{
    number(21, 123.45678 * GON, SPL_UNIT_ANGLE);
    number(31, 12.3456, SPL_UNIT_DISTANCE);
    short rc = -1;
    EXPECT_EQ(gsi8("(\"Record\",\"GSI\"),ST196^1,ID21,ID31", &rc), "21.322+12345678 31...0+00012346 \r\n");
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(gsi16("(\"Record\",\"GSI\"),ST196^1,ID21,ID31"),
              "*21.322+0000000012345678 31...0+0000000000012346 \r\n");

    number(31, -1.5, SPL_UNIT_DISTANCE);
    EXPECT_EQ(gsi16("ST196^1,ID31"), "*31...0-0000000000001500 \r\n");
    EXPECT_EQ(gsi8("ST196^1,ID31"), "31...0-00001500 \r\n");

    // An elevation angle of -5 gon is written without its sign.
    status.m_values[206] = 1;
    number(22, 105.0 * GON, SPL_UNIT_ANGLE);
    EXPECT_EQ(gsi16("ST196^1,ID22"), "*22.322+0000000000500000 \r\n");
    EXPECT_EQ(gsi8("ST196^1,ID22"), "22.322+00500000 \r\n");
    number(22, 100.0 * GON - 1.23456789 * GON, SPL_UNIT_ANGLE);
    EXPECT_EQ(gsi16("ST196^1,ID22"), "*22.322+0000000000123456 \r\n"); // cut, not rounded
    status.m_values[206] = 0;

    // An empty word list gives only the line end.
    EXPECT_EQ(gsi8("ST196^1"), "\r\n");
    EXPECT_EQ(gsi16("ST196^1"), "*\r\n");
}

TEST_F(GsiCodecTest, TextWordsArePaddedWithZerosOrCut)
{
    struct CaseT
    {
        const char* text;
        const char* word8;
        const char* word16;
    } cases[] = {
        {"ABC", "11....+00000ABC ", "*11....+0000000000000ABC "},
        {"ABCDEFGHIJ", "11....+CDEFGHIJ ", "*11....+000000ABCDEFGHIJ "},
        {"ABCDEFGH", "11....+ABCDEFGH ", "*11....+00000000ABCDEFGH "},
        {"", "11....+00000000 ", "*11....+0000000000000000 "},
        {"12345678901234567", "11....+01234567 ", "*11....+12345678901234567 "},
    };
    for (const CaseT& c : cases)
    {
        text(11, c.text);
        EXPECT_EQ(gsi8("ST196^1,ID11"), std::string(c.word8) + "\r\n") << c.text;
        EXPECT_EQ(gsi16("ST196^1,ID11"), std::string(c.word16) + "\r\n") << c.text;
    }
    // Information texts 41 to 49 are cut like the point id in GSI8.
    text(45, "CODE-123456");
    EXPECT_EQ(gsi8("ST196^1,ID45"), "45....+E-123456 \r\n");
    // Word 51: a leading "+" becomes "0" in the pool itself; not cut.
    text(51, "+12");
    EXPECT_EQ(gsi8("ST196^1,ID51"), "51....+00000012 \r\n");
    char* t = nullptr;
    double d = 0, s = 0;
    SPL_UNIT kind;
    char precision;
    ASSERT_EQ(pool->getData(51, t, d, s, kind, precision), 0);
    EXPECT_STREQ(t, "012");
    text(51, "+123456789");
    EXPECT_EQ(gsi8("ST196^1,ID51"), "51....+0123456789 \r\n");
    // A number entry under a text word lends no earlier text to it; a
    // chainage (kind NUMBER2) under word 11 is a distance word.
    number(11, 5.0, SPL_UNIT_NUMBER);
    EXPECT_EQ(gsi8("ST196^1,ID11"), "11....+00000000 \r\n");
    number(11, 5.0, SPL_UNIT_NUMBER2);
    EXPECT_EQ(gsi8("ST196^1,ID11"), "11...0+00005000 \r\n");
}

TEST_F(GsiCodecTest, BlockNumbersCountWithTwoStItems)
{
    text(11, "P1");
    text(42, "C1");
    values.m_values[920] = 7.0;
    EXPECT_EQ(gsi8("ST196^1,ST139^2,ID11,ID42"), "110007+000000P1 42....+000000C1 \r\n");
    EXPECT_EQ(values.m_values[920], 8.0);
    ASSERT_EQ(values.m_writes.size(), 1u);
    EXPECT_EQ(values.m_writes[0].callerKind, SPLMgrIC::CALLER_INSIDE);
    EXPECT_FALSE(values.m_writes[0].convert);
    EXPECT_EQ(gsi16("ST196^1,ST139^2,ID11"), "*110008+00000000000000P1 \r\n");
    // The four-digit field wraps.
    values.m_values[920] = 12345.0;
    EXPECT_EQ(gsi8("ST196^1,ST139^2,ID11"), "112345+000000P1 \r\n");
    // One ST item: no block number, no count.
    values.m_writes.clear();
    EXPECT_EQ(gsi8("ST196^1,ID11"), "11....+000000P1 \r\n");
    EXPECT_TRUE(values.m_writes.empty());
}

TEST_F(GsiCodecTest, UnitDigitsFollowTheSettings)
{
    number(31, 12.3456, SPL_UNIT_DISTANCE);
    number(21, 100.0 * GON, SPL_UNIT_ANGLE);
    struct CaseT
    {
        short angle, length, decimals;
        const char* line8;
        const char* line16;
    } cases[] = {
        {0, 0, 3, "21.322+10000000 31...0+00012346 ", "*21.322+0000000010000000 31...0+0000000000012346 "},
        {1, 0, 4, "21.323+09000000 31...6+00123456 ", "*21.323+0000000009000000 31...6+0000000000123456 "},
        {2, 1, 3, "21.324+09000000 31...1+00040504 ", "*21.324+0000000009000000 31...1+0000000000040504 "},
        {3, 2, 4, "21.325+16000000 31...7+00405039 ", "*21.325+0000000160000000 31...7+0000000000405039 "},
        {0, 7, 3, "21.322+10000000 31...1+00040504 ", "*21.322+0000000010000000 31...1+0000000000040504 "},
        // Unknown settings: GSI8 takes information digit 2, GSI16 unit 0.
        // The angle has no display value then, so it has no word.
        {9, 9, 9, "31...2+00000000 ", "*31...0+0000000000012346 "},
    };
    for (const CaseT& c : cases)
    {
        status.m_values = {{40, c.angle}, {41, c.length}, {51, c.decimals}};
        EXPECT_EQ(gsi8("ST196^1,ID21,ID31"), std::string(c.line8) + "\r\n") << c.angle << c.length << c.decimals;
        EXPECT_EQ(gsi16("ST196^1,ID21,ID31"), std::string(c.line16) + "\r\n")
            << c.angle << c.length << c.decimals;
    }
}

TEST_F(GsiCodecTest, CounterClockwiseHorizontalAngleIsWrittenClockwise)
{
    status.m_values[171] = 1;
    number(21, 100.0 * GON, SPL_UNIT_ANGLE);
    char* t = nullptr;
    double display = 0, system = 0;
    SPL_UNIT kind;
    char precision;
    ASSERT_EQ(pool->getData(21, t, display, system, kind, precision), 0);
    EXPECT_NEAR(display, 300.0, 1e-9);
    EXPECT_EQ(gsi8("ST196^1,ID21"), "21.322+10000000 \r\n");
}

TEST_F(GsiCodecTest, FirstStDigitOtherThanOneOrTwoWritesTheLastFixedRead)
{
    text(11, "P1");
    text(41, "WALL");
    text(331, "FIX");
    EXPECT_EQ(gsi8("ST196^3,ID11,ID41"), "11....+00000FIX 41....+00000FIX \r\n");
    // The recording variant reads each word's entry as the export does.
    EXPECT_EQ(gsi8("ST196^2,ID11,ID41"), "11....+000000P1 41....+0000WALL \r\n");
}

// The real pool with some entries it answers it does not have.
class GapPoolD : public TPLMgrIC
{
public:
    explicit GapPoolD(TPLMgrC* real) : m_real(real) {}
    short getData(unsigned short id, char*& text, double& display, double& system, SPL_UNIT& kind,
                  char& precision) override
    {
        reads.push_back(id);
        if (missing.count(id) != 0)
            return DEV_RC_OUT_OF_RANGE;
        return m_real->getData(id, text, display, system, kind, precision);
    }
    short setData(unsigned short id, const char* text, double value, SPL_UNIT kind, char precision,
                  bool fromDisplay) override
    {
        return m_real->setData(id, text, value, kind, precision, fromDisplay);
    }
    short clean() override { return m_real->clean(); }

    std::set<unsigned short> missing;
    std::vector<unsigned short> reads;

private:
    TPLMgrC* m_real;
};

// An entry the pool does not have leaves the values of the one read before
// it: the information digits and the last fixed read fall back along the
// fixed reads (311, 341, 1004, 321, 322, 331), and those before the first
// digit are read only where they can count.
TEST_F(GsiCodecTest, FixedReadsTheVirtualPoolLacksFallBackToTheOneBefore)
{
    text(311, "5");
    text(341, "7");
    text(1004, "8");
    text(331, "FIX");
    GapPoolD gaps(pool);
    TPLMgrIC::install(&gaps);
    struct CaseT
    {
        std::set<unsigned short> missing;
        const char* expected;
    } cases[] = {
        {{}, "21.322+00000000 41....+00000FIX \r\n"},
        {{321}, "21.822+00000000 41....+00000FIX \r\n"},
        {{321, 1004}, "21.722+00000000 41....+00000FIX \r\n"},
        {{321, 322, 1004}, "21.772+00000000 41....+00000FIX \r\n"},
        {{321, 322, 331, 1004, 341}, "21.552+00000000 41....+00000005 \r\n"},
        {{322, 331}, "21.332+00000000 41....+00000003 \r\n"},
    };
    for (const CaseT& c : cases)
    {
        gaps.missing = c.missing;
        gaps.reads.clear();
        EXPECT_EQ(gsi8("ST196^3,ID21,ID41"), c.expected) << c.missing.size();
        const bool leading = c.missing.count(321) != 0;
        EXPECT_EQ(std::count(gaps.reads.begin(), gaps.reads.end(), 1004), leading ? 1 : 0);
    }
    TPLMgrIC::install(pool);
}

// Where each word reads its own entry, the last fixed read (331) counts
// only for a first word the pool lacks: it is read then, and only then.
TEST_F(GsiCodecTest, WordsReadEachTheLastFixedReadOnlyForAFirstWordThePoolLacks)
{
    text(11, "P1");
    text(41, "WALL");
    text(331, "FIX");
    GapPoolD gaps(pool);
    TPLMgrIC::install(&gaps);
    struct CaseT
    {
        std::set<unsigned short> missing;
        const char* expected;
        long lastReads;
    } cases[] = {
        {{}, "41....+0000WALL 11....+000000P1 \r\n", 0},
        {{11}, "41....+0000WALL 11....+0000WALL \r\n", 0},
        {{41}, "41....+00000FIX 11....+000000P1 \r\n", 1},
        {{41, 11}, "41....+00000FIX 11....+00000FIX \r\n", 1},
        // Without 331 either, the information digit read before it.
        {{41, 331}, "41....+00000002 11....+000000P1 \r\n", 1},
    };
    for (const char* digit : {"1", "2"})
        for (const CaseT& c : cases)
        {
            gaps.missing = c.missing;
            gaps.reads.clear();
            const std::string tpl = std::string("ST196^") + digit + ",ID41,ID11";
            EXPECT_EQ(gsi8(tpl.c_str()), c.expected) << digit << " " << c.missing.size();
            EXPECT_EQ(std::count(gaps.reads.begin(), gaps.reads.end(), 331), c.lastReads)
                << digit << " " << c.missing.size();
        }
    TPLMgrIC::install(pool);
}

// In metres the encoder's pool reads leave the length entries' conversion
// out (the line reads the length unit once): every line is the one the
// converting reads make (GapPoolD passes getData only), for each length
// unit, an unreadable one, and unit digits that take the display value.
TEST_F(GsiCodecTest, LengthWordsReadWithoutConversionOnlyWhereTheUnitShowsThemAsTheyAre)
{
    number(31, 12.3456, SPL_UNIT_DISTANCE);
    number(81, -1234.5678, SPL_UNIT_COORDINATE);
    number(87, 1.8, SPL_UNIT_DISTANCE);
    number(21, 100.0 * GON, SPL_UNIT_ANGLE);
    GapPoolD converting(pool);
    struct CaseT
    {
        short length, decimals;
        bool unreadable;
    } cases[] = {
        {0, 3, false}, {0, 4, false}, {0, 2, false}, {1, 2, false}, {1, 3, false},
        {2, 2, false}, {7, 2, false}, {9, 3, false}, {0, 3, true},
    };
    const char* const tpl = "ST196^1,ID31,ID81,ID21,ID87";
    for (const char* info2 : {"0", "2", "6"})
        for (const CaseT& c : cases)
        {
            text(322, info2);
            status.m_values = {{40, 0}, {41, c.length}, {51, c.decimals}};
            status.m_failing.clear();
            if (c.unreadable)
                status.m_failing.insert(41);
            TPLMgrIC::install(&converting);
            const std::string expected8 = gsi8(tpl), expected16 = gsi16(tpl);
            TPLMgrIC::install(pool);
            EXPECT_EQ(gsi8(tpl), expected8) << info2 << ' ' << c.length << ' ' << c.decimals << c.unreadable;
            EXPECT_EQ(gsi16(tpl), expected16) << info2 << ' ' << c.length << ' ' << c.decimals << c.unreadable;
        }
    status.m_failing.clear();
    // Metres, digit 0: the words as the settings write them.
    text(322, "2");
    status.m_values = {{40, 0}, {41, 0}, {51, 3}};
    EXPECT_EQ(gsi8(tpl), "31...0+00012346 81...0-01234568 21.322+10000000 87...0+00001800 \r\n");
}

// The conversions' status reads are made once a line (kept for its words):
// every line is the one the converting reads make, each read its statuses
// (GapPoolD passes getData only), for every angle unit, resolution and
// rounding, both directions, each V display and each of those statuses
// unreadable, with angles that convert, round to the full circle and fall
// outside the slope display.
TEST_F(GsiCodecTest, AngleWordsFromTheLinesStatusReadsAsFromEachConvertingRead)
{
    number(31, 12.3456, SPL_UNIT_DISTANCE);
    GapPoolD converting(pool);
    const char* const tpl = "ST196^1,ID21,ID22,ID31";
    const double angles[][2] = {
        {123.456789 * GON, 95.4321 * GON}, {399.99996 * GON, 10.0 * GON}, {0.00004 * GON, 250.0 * GON}};
    int lines = 0;
    std::set<std::string> seen;
    const auto compare = [&](const char* what) {
        for (const auto& a : angles)
        {
            number(21, a[0], SPL_UNIT_ANGLE);
            number(22, a[1], SPL_UNIT_ANGLE);
            TPLMgrIC::install(&converting);
            const std::string expected8 = gsi8(tpl), expected16 = gsi16(tpl);
            TPLMgrIC::install(pool);
            EXPECT_EQ(gsi8(tpl), expected8) << what << ' ' << a[0];
            EXPECT_EQ(gsi16(tpl), expected16) << what << ' ' << a[0];
            seen.insert(expected8);
            seen.insert(expected16);
            ++lines;
        }
    };
    for (short unit : {0, 1, 2, 3, 4})
        for (short resolution : {2, 3, 4, 5})
            for (short rounding : {0, 1, 5})
                for (short ccw : {0, 1})
                    for (short vDisplay : {0, 1, 2})
                    {
                        status.m_values = {{40, unit}, {41, 0},        {51, 3},         {50, resolution},
                                           {55, rounding}, {171, ccw}, {206, vDisplay}};
                        status.m_failing.clear();
                        const std::string what = std::to_string(unit) + '/' + std::to_string(resolution) + '/' +
                                                 std::to_string(rounding) + '/' + std::to_string(ccw) + '/' +
                                                 std::to_string(vDisplay);
                        compare(what.c_str());
                    }
    for (unsigned short failing : {40, 50, 55, 171, 206})
        for (short ccw : {0, 1})
        {
            status.m_values = {{40, 3}, {41, 0}, {51, 3}, {50, 5}, {55, 1}, {171, ccw}, {206, 1}};
            status.m_failing = {failing};
            const std::string what = "unreadable " + std::to_string(failing) + " ccw " + std::to_string(ccw);
            compare(what.c_str());
        }
    status.m_failing.clear();
    // The settings do change the lines (233 different ones of 2,220): the
    // comparison is not between lines that ignore them.
    EXPECT_EQ(lines, 1110);
    EXPECT_GE(seen.size(), size_t(200));
    // Degrees, clockwise, zenith angles: the words as the settings write them.
    status.m_values = {{40, 1}, {41, 0}, {51, 3}, {50, 5}, {55, 0}, {171, 0}, {206, 0}};
    number(21, 90.0 * GON, SPL_UNIT_ANGLE);
    number(22, 100.0 * GON, SPL_UNIT_ANGLE);
    EXPECT_EQ(gsi8(tpl), "21.323+08100000 22.323+09000000 31...0+00012346 \r\n");
}

// Numbers longer than the word's digits keep their last digits; a value that
// rounds up to the next power of ten wraps with them.
TEST_F(GsiCodecTest, NumbersBeyondTheWordsDigitsKeepTheirLastOnes)
{
    struct CaseT
    {
        double metres;
        const char* word8;
        const char* word16;
    } cases[] = {
        {123456.789, "31...0+23456789 ", "*31...0+0000000123456789 "},
        {99999.9996, "31...0+00000000 ", "*31...0+0000000100000000 "},
        {99999.9994, "31...0+99999999 ", "*31...0+0000000099999999 "},
        {-123456.789, "31...0-23456789 ", "*31...0-0000000123456789 "},
        {98765432109876.0, "31...0+09876000 ", "*31...0+8765432109876000 "},
    };
    for (const CaseT& c : cases)
    {
        number(31, c.metres, SPL_UNIT_DISTANCE);
        EXPECT_EQ(gsi8("ST196^1,ID31"), std::string(c.word8) + "\r\n") << c.metres;
        EXPECT_EQ(gsi16("ST196^1,ID31"), std::string(c.word16) + "\r\n") << c.metres;
    }
    // Word 51 is padded, never cut, in both widths.
    text(51, "12345678901234567");
    EXPECT_EQ(gsi8("ST196^1,ID51"), "51....+12345678901234567 \r\n");
    EXPECT_EQ(gsi16("ST196^1,ID51"), "*51....+12345678901234567 \r\n");
}

// Numbers of every length from one digit to sixteen, either sign: their
// digits in order, filled with '0' on the left to the word's width.
TEST_F(GsiCodecTest, NumbersOfEveryLengthFillTheirWordInOrder)
{
    struct CaseT
    {
        double metres;
        const char* word8;
        const char* word16;
    } cases[] = {
        {0.0, "31...0+00000000 ", "*31...0+0000000000000000 "},
        {0.001, "31...0+00000001 ", "*31...0+0000000000000001 "},
        {-0.001, "31...0-00000001 ", "*31...0-0000000000000001 "},
        {0.007, "31...0+00000007 ", "*31...0+0000000000000007 "},
        {0.01, "31...0+00000010 ", "*31...0+0000000000000010 "},
        {0.099, "31...0+00000099 ", "*31...0+0000000000000099 "},
        {-0.1, "31...0-00000100 ", "*31...0-0000000000000100 "},
        {0.012, "31...0+00000012 ", "*31...0+0000000000000012 "},
        {0.123, "31...0+00000123 ", "*31...0+0000000000000123 "},
        {1.234, "31...0+00001234 ", "*31...0+0000000000001234 "},
        {12.345, "31...0+00012345 ", "*31...0+0000000000012345 "},
        {-123.456, "31...0-00123456 ", "*31...0-0000000000123456 "},
        {1234.567, "31...0+01234567 ", "*31...0+0000000001234567 "},
        {12345.678, "31...0+12345678 ", "*31...0+0000000012345678 "},
        {1234567.891, "31...0+34567891 ", "*31...0+0000001234567891 "},
        {12345678901.234, "31...0+78901234 ", "*31...0+0012345678901234 "},
        {987654321098.765, "31...0+21098765 ", "*31...0+0987654321098765 "},
        {-1234567890123.456, "31...0-90123456 ", "*31...0-1234567890123456 "},
    };
    for (const CaseT& c : cases)
    {
        number(31, c.metres, SPL_UNIT_DISTANCE);
        EXPECT_EQ(gsi8("ST196^1,ID31"), std::string(c.word8) + "\r\n") << c.metres;
        EXPECT_EQ(gsi16("ST196^1,ID31"), std::string(c.word16) + "\r\n") << c.metres;
    }
}

// Every GSI8 number of eight digits: each digit in each place, the
// boundaries of the two four-digit halves, and each half through all its
// values with the other held, against printf's "%08u"; a line written
// straight into a buffer with room for any line reads as one made apart and
// copied into a buffer with just its room.
TEST_F(GsiCodecTest, EightDigitNumbersAreWrittenAsPrintfWritesThem)
{
    std::vector<std::uint32_t> values = {0, 1, 9999, 10000, 10001, 99990000, 99999999, 12345678, 43699, 43700};
    for (std::uint32_t place = 1; place < 100000000; place *= 10)
        for (std::uint32_t digit = 1; digit <= 9; ++digit)
        {
            values.push_back(digit * place);
            values.push_back(digit * place - 1);
        }
    for (std::uint32_t half = 0; half < 10000; ++half)
    {
        values.push_back(1234 * 10000 + half);
        values.push_back(half * 10000 + 5678);
    }
    for (const std::uint32_t v : values)
    {
        // Millimetres as metres: the word's rounding gives v back exactly.
        number(31, v / 1000.0, SPL_UNIT_DISTANCE);
        char expected[32];
        std::snprintf(expected, sizeof expected, "31...0+%08u \r\n", static_cast<unsigned>(v));
        ASSERT_EQ(gsi8("ST196^1,ID31"), expected) << v;
    }

    number(21, 123.45678 * GON, SPL_UNIT_ANGLE);
    number(22, 98.7654 * GON, SPL_UNIT_ANGLE);
    number(31, 1234.567, SPL_UNIT_DISTANCE);
    number(87, 1.5, SPL_UNIT_DISTANCE);
    text(11, "P17");
    text(51, "+012-034");
    const char* const tpl = "ST196^1,ST139^1,ID11,ID21,ID22,ID31,ID51,ID87,ID88";
    const std::string whole = gsi8(tpl);
    EXPECT_EQ(whole, "110000+00000P17 21.322+12345678 22.322+09876540 31...0+01234567 51....+0012-034 "
                     "87...0+00001500 88...0+00000000 \r\n");
    std::vector<char> t(tpl, tpl + std::strlen(tpl) + 1);
    std::vector<char> line(whole.size() + 1, 'Z');
    ASSERT_EQ(codec->scanPrintFormat_GSI8(t.data(), static_cast<unsigned short>(line.size()), line.data()), 0);
    EXPECT_EQ(std::string(line.data()), whole);
}

// A text longer than a word holds (from a pool that lends any text) stops
// the word at 159 characters, and the words after it follow whole; a line
// longer than any before it, and a short one after it, carry nothing of
// each other.
TEST_F(GsiCodecTest, WordsStopAtTheirLimitAndLinesOfAnyLengthStayWhole)
{
    class LongTextPoolD : public GapPoolD
    {
    public:
        using GapPoolD::GapPoolD;
        short getData(unsigned short id, char*& text, double& display, double& system, SPL_UNIT& kind,
                      char& precision) override
        {
            const short rc = GapPoolD::getData(id, text, display, system, kind, precision);
            if (id == 41)
                text = longText.data();
            return rc;
        }
        std::string longText;
    };
    LongTextPoolD lending(pool);
    TPLMgrIC::install(&lending);
    text(42, "ABC");
    for (const std::size_t length : {150u, 151u, 152u, 153u, 300u})
    {
        lending.longText.assign(length, 'L');
        const std::string word41 = ("41....+" + lending.longText + " ").substr(0, 159);
        EXPECT_EQ(gsi16("ST196^1,ID41,ID42"), "*" + word41 + "42....+0000000000000ABC \r\n") << length;
    }
    TPLMgrIC::install(pool);

    text(11, "P1");
    std::string tpl = "ST196^1";
    std::string expected = "*";
    for (int i = 0; i < 60; ++i)
    {
        tpl += ",ID11";
        expected += "11....+00000000000000P1 ";
    }
    expected += "\r\n";
    std::vector<char> t(tpl.begin(), tpl.end());
    t.push_back('\0');
    std::vector<char> line(expected.size() + 1, 'Z');
    ASSERT_EQ(codec->scanPrintFormat_GSI16(t.data(), static_cast<unsigned short>(line.size()), line.data()), 0);
    EXPECT_EQ(std::string(line.data()), expected);
    EXPECT_EQ(gsi8("ST196^1,ID11"), "11....+000000P1 \r\n");
}

TEST_F(GsiCodecTest, RefusalsAndMissingValues)
{
    short rc = 0;
    EXPECT_EQ(gsi8("(\"Record\",\"GSI\"),ID11", &rc), "");
    EXPECT_EQ(rc, 26);
    EXPECT_EQ(gsi16("", &rc), "*");
    EXPECT_EQ(rc, 26);
    // Words the codec does not format add nothing; neither does a value
    // that is not there.
    number(31, INVALID_DOUBLE, SPL_UNIT_DISTANCE);
    number(21, INVALID_DOUBLE, SPL_UNIT_ANGLE);
    // 71 is a text word (as 42 to 49) and 831 a distance word of the
    // entry's number (the unset entry holds 0).
    EXPECT_EQ(gsi8("ST196^1,ID71,ID831,ID31,ID21"), "71....+00000000 831..0+00000000 \r\n");
    EXPECT_EQ(gsi16("ST196^1,ID71,ID831,ID31,ID21"), "*71....+0000000000000000 831..0+0000000000000000 \r\n");

    // A line that does not fit its buffer is refused whole.
    number(31, 1.0, SPL_UNIT_DISTANCE);
    char t[] = "ST196^1,ID31,ID31";
    char line[64];
    EXPECT_EQ(codec->scanPrintFormat_GSI16(t, 51, line), 2);
    EXPECT_STREQ(line, "*");
    EXPECT_EQ(codec->scanPrintFormat_GSI16(t, 52, line), 0);
    EXPECT_EQ(std::strlen(line), 51u);
    EXPECT_EQ(codec->scanPrintFormat_GSI8(t, 10, nullptr), 2);
}

std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> out;
    std::istringstream in(line[0] == '*' ? line.substr(1) : line);
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

// Encoding then decoding gives the system value back within the word's last
// digit, for every distance unit, sign and width.
TEST_F(GsiCodecTest, DistanceWordsRoundTrip)
{
    struct UnitT
    {
        short length, decimals;
        char digit;
        double resolution; // metres
    } unitsTable[] = {
        {0, 3, '0', 0.001}, {0, 4, '6', 0.0001}, {1, 3, '1', 0.0003048}, {2, 4, '7', 0.00003048},
        {7, 3, '1', 0.0003048},
    };
    const unsigned short indices[] = {31, 81, 82, 83, 84, 85, 86, 87, 88};
    const double samples[] = {12.3456, -0.5, 1234.5678, 0.0, -98.7654};
    for (const UnitT& u : unitsTable)
        for (bool wide : {false, true})
            for (double v : samples)
            {
                status.m_values = {{40, 0}, {41, u.length}, {51, u.decimals}};
                std::string tpl = "ST196^1";
                for (unsigned short wi : indices)
                {
                    number(wi, v, wi == 31 ? SPL_UNIT_DISTANCE : SPL_UNIT_COORDINATE);
                    tpl += ",ID" + std::to_string(wi);
                }
                const std::string line = wide ? gsi16(tpl.c_str()) : gsi8(tpl.c_str());
                const std::vector<std::string> ws = words(line);
                ASSERT_EQ(ws.size(), std::size(indices)) << line;
                for (size_t i = 0; i < ws.size(); ++i)
                {
                    EXPECT_EQ(ws[i].size(), wide ? 23u : 15u) << ws[i];
                    EXPECT_EQ(ws[i][5], u.digit) << ws[i];
                    unsigned short index = 0;
                    char data[18];
                    double value = 1e9;
                    SPL_UNIT unit = SPL_UNIT_ANGLE;
                    ASSERT_EQ(codec->GSIWordToSystem(ws[i].c_str(), index, data, value, unit), 0);
                    EXPECT_EQ(index, indices[i]);
                    EXPECT_EQ(unit, SPL_UNIT_TEXT);
                    EXPECT_EQ(std::string(data), ws[i].substr(6));
                    EXPECT_NEAR(value, v, u.resolution / 2 + 1e-9)
                        << ws[i] << " " << u.length << "/" << u.decimals << " " << (wide ? 16 : 8);
                }
            }
}

TEST_F(GsiCodecTest, DecodingWordsAndMalformedOnes)
{
    unsigned short index = 0;
    char data[18];
    double value = -1.0;
    SPL_UNIT unit = SPL_UNIT_ANGLE;
    ASSERT_EQ(codec->GSIWordToSystem("81...0+0000000000098765", index, data, value, unit), 0);
    EXPECT_EQ(index, 81);
    EXPECT_STREQ(data, "+0000000000098765");
    EXPECT_DOUBLE_EQ(value, 98.765);
    EXPECT_EQ(unit, SPL_UNIT_TEXT);
    // Metres come out as the double nearest to the word's decimal, bit for
    // bit (the product with the inverse is one step off for these).
    for (const auto& [word, metres] : {std::pair<const char*, double>{"81...0+01242485", 1242.485},
                                       {"82...0-90018722", -90018.722},
                                       {"83...6+01250405", 125.0405},
                                       {"81...8+12345678", 123.45678}})
    {
        ASSERT_EQ(codec->GSIWordToSystem(word, index, data, value, unit), 0) << word;
        EXPECT_EQ(value, metres) << word;
    }

    struct CaseT
    {
        const char* word;
        short rc;
        unsigned short index;
        const char* data;
        double value; // -1: unchanged
    } cases[] = {
        {"11....+0000PT01 ", 0, 11, "+0000PT01 ", 0.0},
        {"21.324+12345678", 0, 21, "+12345678", -1.0},
        {"87...8-00001234", 0, 87, "-00001234", -0.01234},
        {"88...1+00001000", 0, 88, "+00001000", 0.3048},
        {"83...7+00010000", 0, 83, "+00010000", 0.3048},
        {"31...6+00012x45", 0, 31, "+00012x45", 0.0012},
        {"31...9+00012345", 0, 31, "+00012345", -1.0},
        {"ab...0+00012345", 0, 0, "+00012345", 12.345},
        {"31", 2, 31, "", -1.0},
        {"31...0+", 2, 31, "", -1.0},
        {"", 2, 0, "", -1.0},
        {"999..0+99999999999999999999999", 0, 999, "+9999999999999999", 9999999999999.999},
    };
    for (const CaseT& c : cases)
    {
        index = 77;
        value = -1.0;
        std::memset(data, 'Z', sizeof data);
        EXPECT_EQ(codec->GSIWordToSystem(c.word, index, data, value, unit), c.rc) << c.word;
        EXPECT_EQ(index, c.index) << c.word;
        EXPECT_STREQ(data, c.data) << c.word;
        EXPECT_NEAR(value, c.value, 1e-9 * std::fabs(c.value) + 1e-12) << c.word;
    }
    EXPECT_EQ(codec->GSIWordToSystem(nullptr, index, data, value, unit), 2);
    EXPECT_EQ(codec->GSIWordToSystem("31...0+1", index, nullptr, value, unit), 2);
}

class GsiScratchFileTest : public GsiCodecTest
{
protected:
    std::string read(const std::string& relative)
    {
        std::ifstream in(m_root.host(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    TempRootC m_root;
};

TEST_F(GsiScratchFileTest, PrintFormatAppendsToTheExportScratchFile)
{
    FSMgrC::getInstance()->setExpInternal(false);
    char first[] = "21.322+12345678 \r\n";
    char second[] = "31...0+00012346 \r\n";
    // No removable memory: the file cannot be opened.
    EXPECT_EQ(codec->printFormat(first), 26);
    std::filesystem::create_directories(m_root.host("Hard Disk"));
    std::filesystem::create_directories(m_root.host("Internal Memory"));
    EXPECT_EQ(codec->printFormat(first), 0);
    EXPECT_EQ(codec->printFormat(second), 0);
    EXPECT_EQ(read("Hard Disk/data.tmp"), std::string(first) + second);

    FSMgrC::getInstance()->setExpInternal(true);
    EXPECT_EQ(codec->printFormat(second), 0);
    EXPECT_EQ(read("Internal Memory/data.tmp"), second);
    FSMgrC::getInstance()->setExpInternal(false);
    EXPECT_EQ(codec->printFormat(nullptr), 2);
}
} // namespace
