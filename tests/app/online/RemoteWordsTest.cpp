// The remote word hooks on the real pools, GSI codec and unit conversions:
// PUT lines and pool changes completing the request groups, the refresh of
// the partners, the control lines, the lines that are refused, remote mode
// ended from outside, point ids normalised in both pools, and angle words
// written by the instrument's own GSI writer read back in every angle unit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ExchangeFixture.h"
#include "app/online/RemoteWords.h"
#include "app/services/PointIds.h"
#include "devices/GSI/GsiCodecC.h"
#include "platform/CoreTypes.h"

namespace
{
using exchangetest::ExchangeFixture;

const double WORDS_PI = 3.14159265358979323846;
const double WORDS_GON = WORDS_PI / 200.0;
const double WORDS_DEGREE = WORDS_PI / 180.0;
const double WORDS_MIL = WORDS_PI / 3200.0;

class RemoteWordsTest : public ExchangeFixture
{
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        ASSERT_EQ(devSetStatus(40, 0), 0);
        ASSERT_EQ(devSetStatus(41, 0), 0);
        ASSERT_EQ(devSetStatus(250, 1), 0);
        ASSERT_EQ(devCleanTempPool(), 0);
        resetPutWordTable();
    }
    void TearDown() override
    {
        devSetStatus(250, 0);
        ExchangeFixture::TearDown();
    }

    struct StepT
    {
        const char* line;
        std::int32_t result;
        std::uint8_t noAnswer;
        std::int32_t request; // checked when the result is 0
    };
    void run(const std::vector<StepT>& steps)
    {
        for (const StepT& s : steps)
        {
            std::uint8_t noAnswer = 9;
            EXPECT_EQ(onRemoteSerialLine(s.line, noAnswer, 1), s.result) << s.line;
            EXPECT_EQ(noAnswer, s.noAnswer) << s.line;
            if (s.result == 0)
                EXPECT_EQ(getRemoteRequest(), s.request) << s.line;
        }
    }
    // The stored temporary value; INVALID_DOUBLE for a text or a failed read.
    static double temp(unsigned short id)
    {
        char* text = nullptr;
        double display = 0.0;
        double stored = 0.0;
        SPL_UNIT kind = SPL_UNIT_TEXT;
        char precision = 0;
        if (devGetTempPoolData(id, text, display, stored, kind, precision) != 0 || kind == SPL_UNIT_TEXT)
            return INVALID_DOUBLE;
        return stored;
    }
    static std::string tempText(unsigned short id)
    {
        char* text = nullptr;
        double display = 0.0;
        double stored = 0.0;
        SPL_UNIT kind = SPL_UNIT_TEXT;
        char precision = 0;
        if (devGetTempPoolData(id, text, display, stored, kind, precision) != 0 || kind != SPL_UNIT_TEXT)
            return "<number>";
        return text != nullptr ? text : "";
    }
    static std::string sysText(unsigned short id)
    {
        char text[DEV_SYS_TEXT_SIZE] = {};
        devGetSysAscii(id, text);
        return text;
    }
    static const PutWordEntryT& entry(std::uint16_t word)
    {
        const PutWordEntryT* table = getPutWordTable();
        for (std::size_t i = 0; i < PUT_WORD_COUNT; ++i)
            if (table[i].wordIndex == word)
                return table[i];
        return table[0];
    }
};

TEST_F(RemoteWordsTest, PutLinesCompleteTheirGroups)
{
    run({
        // Alone, a stored word is answered ("?": result 7) and asks nothing.
        {"PUT/81...0+00010000", REMOTE_RESULT_STORED, 0, 0},
        {"PUT/82...0+00020000", 0, 0, REMOTE_REQUEST_DESIGN_EN},
        {"PUT/83...0+00003500", 0, 0, REMOTE_REQUEST_DESIGN_HEIGHT},
        // The GSI16 start mark is skipped; a sixteen-digit word alike.
        {"*PUT/81...0+0000000000011000", REMOTE_RESULT_STORED, 0, 0},
        {"*PUT/82...0+00021000", 0, 0, REMOTE_REQUEST_DESIGN_EN},
        // The direction (gon) and the distance of a polar design point.
        {"PUT/24.322+05000000", REMOTE_RESULT_STORED, 0, 0},
        {"PUT/34...0+00012345", 0, 0, REMOTE_REQUEST_DESIGN_POLAR},
    });
    EXPECT_DOUBLE_EQ(temp(81), 11.0);
    EXPECT_DOUBLE_EQ(temp(82), 21.0);
    EXPECT_DOUBLE_EQ(temp(83), 3.5);
    EXPECT_NEAR(temp(24), 50.0 * WORDS_GON, 1e-12);
    EXPECT_DOUBLE_EQ(temp(34), 12.345);
    // A group taken leaves no word received.
    EXPECT_EQ(entry(81).received, 0);
    EXPECT_EQ(entry(34).received, 0);
}

TEST_F(RemoteWordsTest, AChangedDesignValueBringsItsPartners)
{
    run({{"PUT/81...0+00010000", REMOTE_RESULT_STORED, 0, 0},
         {"PUT/82...0+00020000", 0, 0, REMOTE_REQUEST_DESIGN_EN},
         {"PUT/83...0+00003000", 0, 0, REMOTE_REQUEST_DESIGN_HEIGHT}});
    // The device services change value 81 (as their remote server may):
    // any line then takes it with 82 and 83, which completes the whole
    // point rather than its plan position or its height; the line itself
    // goes unanswered.
    ASSERT_EQ(devSetTempPoolData(81, nullptr, 15.0, SPL_UNIT_COORDINATE, 3, false), 0);
    run({{"anything", 0, 1, REMOTE_REQUEST_DESIGN_ENH}});
    EXPECT_DOUBLE_EQ(entry(81).value, 15.0);
    // Nothing new: nothing asked, nothing answered.
    run({{"anything", REMOTE_RESULT_NOTHING, 1, 0}});
}

// A polar design word changed in the pool as a plain number (the device
// services' remote server writes what it was sent, in the display units):
// taken in system units, written back with its kind, and with the other
// polar word and the height as its partners, so the whole point is asked.
TEST_F(RemoteWordsTest, APolarDesignWordInDisplayUnitsComesInSystemUnitsWithItsPartners)
{
    struct CaseT
    {
        std::uint16_t word;
        double shown; // in degrees or feet
        double system;
        SPL_UNIT kind;
    };
    const CaseT cases[] = {
        {24, 90.0, 0.5 * WORDS_PI, SPL_UNIT_ANGLE},
        {34, 100.0, 30.48, SPL_UNIT_DISTANCE},
    };
    for (const CaseT& c : cases)
    {
        ASSERT_EQ(devSetStatus(40, 0), 0);
        ASSERT_EQ(devSetStatus(41, 0), 0);
        ASSERT_EQ(devCleanTempPool(), 0);
        resetPutWordTable();
        run({{"PUT/24.322+05000000", REMOTE_RESULT_STORED, 0, 0},
             {"PUT/34...0+00012345", 0, 0, REMOTE_REQUEST_DESIGN_POLAR},
             {"PUT/83...0+00003500", 0, 0, REMOTE_REQUEST_DESIGN_HEIGHT}});
        // Degrees and feet shown.
        ASSERT_EQ(devSetStatus(40, 1), 0);
        ASSERT_EQ(devSetStatus(41, 1), 0);
        ASSERT_EQ(devSetTempPoolData(c.word, nullptr, c.shown, static_cast<SPL_UNIT>(4), 3, false), 0);
        run({{"anything", 0, 1, REMOTE_REQUEST_DESIGN_POLAR_HEIGHT}});
        EXPECT_NEAR(entry(c.word).value, c.system, 1e-9) << c.word;
        EXPECT_NEAR(temp(c.word), c.system, 1e-9) << c.word;
        char* text = nullptr;
        double display = 0.0;
        double stored = 0.0;
        SPL_UNIT kind = SPL_UNIT_TEXT;
        char precision = 0;
        ASSERT_EQ(devGetTempPoolData(c.word, text, display, stored, kind, precision), 0);
        EXPECT_EQ(kind, c.kind) << c.word;
        // The partners as they were.
        EXPECT_NEAR(entry(24).value, c.word == 24 ? c.system : 50.0 * WORDS_GON, 1e-9) << c.word;
        EXPECT_NEAR(entry(34).value, c.word == 34 ? c.system : 12.345, 1e-9) << c.word;
        EXPECT_DOUBLE_EQ(entry(83).value, 3.5) << c.word;
    }
}

TEST_F(RemoteWordsTest, RefusedPutLinesFallThroughToTheRefresh)
{
    ASSERT_EQ(devSetSysAscii(11, "5"), 0);
    resetPutWordTable();
    run({
        // Lower case, a system word (never written from a line), an unknown
        // word index, a word too short to hold data, an angle word with a
        // distance unit digit: nothing stored, nothing answered.
        {"put/81...0+00010000", REMOTE_RESULT_NOTHING, 1, 0},
        {"PUT/11....+00000A12", REMOTE_RESULT_NOTHING, 1, 0},
        {"PUT/84...0+00010000", REMOTE_RESULT_NOTHING, 1, 0},
        {"PUT/99...0+00010000", REMOTE_RESULT_NOTHING, 1, 0},
        {"PUT/81", REMOTE_RESULT_NOTHING, 1, 0},
        {"PUT/24...0+00010000", REMOTE_RESULT_NOTHING, 1, 0},
    });
    EXPECT_EQ(temp(81), INVALID_DOUBLE);
    EXPECT_EQ(sysText(11), "5");
    EXPECT_EQ(temp(24), INVALID_DOUBLE);

    // The station set by other means: the next refused line finds it,
    // delivers request 7 and starts the temporary values afresh.
    run({{"PUT/81...0+00010000", REMOTE_RESULT_STORED, 0, 0}});
    ASSERT_EQ(devSetSysValue(84, 1000.0, false), 0);
    run({{"PUT/84...0+01000000", 0, 1, REMOTE_REQUEST_STATION}});
    EXPECT_EQ(temp(81), INVALID_DOUBLE);
    EXPECT_EQ(entry(81).received, 0);
    EXPECT_DOUBLE_EQ(entry(84).value, 1000.0);

    // A point id written into system text 11 arrives normalised.
    ASSERT_EQ(devSetSysAscii(11, "0042"), 0);
    run({{"?", 0, 1, REMOTE_REQUEST_POINT_ID}});
    EXPECT_EQ(sysText(11), "42");
    EXPECT_STREQ(entry(11).text, "42");
}

TEST_F(RemoteWordsTest, TheHorizontalAngleIsStoredButNotAnswered)
{
    ASSERT_EQ(devSetTempPoolData(81, nullptr, 7.0, SPL_UNIT_COORDINATE, 3, false), 0);
    resetPutWordTable();
    // Stored, then the refresh path completes row 8: request 8, the
    // temporary values cleared and the table reset.
    run({{"PUT/21.322+12345678", 0, 1, REMOTE_REQUEST_HZ}});
    EXPECT_EQ(temp(21), INVALID_DOUBLE);
    EXPECT_EQ(temp(81), INVALID_DOUBLE);
    EXPECT_EQ(entry(21).value, INVALID_DOUBLE);
}

TEST_F(RemoteWordsTest, ControlLines)
{
    ASSERT_EQ(devSetTempPoolData(83, nullptr, 2.0, SPL_UNIT_COORDINATE, 3, false), 0);
    run({{"X", 0, 0, REMOTE_REQUEST_END}});
    EXPECT_EQ(temp(83), INVALID_DOUBLE);
    run({
        {"x", 0, 0, REMOTE_REQUEST_END},
        {"C", 0, 0, REMOTE_REQUEST_RESET},
        {"c", 0, 0, REMOTE_REQUEST_RESET},
        // The letters with more after them are ordinary lines.
        {"Xyz", REMOTE_RESULT_NOTHING, 1, 0},
        {"C ", REMOTE_RESULT_NOTHING, 1, 0},
    });
    // The start of remote mode resets and asks nothing of the line.
    std::uint8_t noAnswer = 9;
    EXPECT_EQ(onRemoteSerialLine("SETOUT", noAnswer, 0), REMOTE_RESULT_NOTHING);
    EXPECT_EQ(noAnswer, 0);
    EXPECT_EQ(getRemoteRequest(), REMOTE_REQUEST_RESET);
}

TEST_F(RemoteWordsTest, PoolMessagesAndTheEndFromOutside)
{
    EXPECT_EQ(onRemotePoolMessage(1, 251, 1), 0);
    EXPECT_EQ(getRemoteRequest(), REMOTE_REQUEST_RESET);
    EXPECT_EQ(onRemotePoolMessage(2, 251, 1), 0);
    EXPECT_EQ(getRemoteRequest(), REMOTE_REQUEST_RESET);
    // A change of status 250 that keeps remote mode on resets.
    EXPECT_EQ(onRemotePoolMessage(0, 250, 0), 0);
    EXPECT_EQ(getRemoteRequest(), REMOTE_REQUEST_RESET);
    // A watched temporary value changed: taken, its group complete.
    ASSERT_EQ(devSetTempPoolData(83, nullptr, 4.0, SPL_UNIT_COORDINATE, 3, false), 0);
    EXPECT_EQ(onRemotePoolMessage(2, 83, 1), 0);
    EXPECT_EQ(getRemoteRequest(), REMOTE_REQUEST_DESIGN_HEIGHT);
    // A value nobody watches: nothing.
    EXPECT_EQ(onRemotePoolMessage(2, 90, 1), REMOTE_RESULT_NOTHING);

    // Status 250 cleared from outside: the next line or pool message ends.
    ASSERT_EQ(devSetStatus(250, 0), 0);
    std::uint8_t noAnswer = 9;
    EXPECT_EQ(onRemoteSerialLine("PUT/81...0+00010000", noAnswer, 1), 0);
    EXPECT_EQ(getRemoteRequest(), REMOTE_REQUEST_END);
    ASSERT_EQ(devSetTempPoolData(82, nullptr, 4.0, SPL_UNIT_COORDINATE, 3, false), 0);
    EXPECT_EQ(onRemotePoolMessage(2, 82, 1), 0);
    EXPECT_EQ(getRemoteRequest(), REMOTE_REQUEST_END);
    EXPECT_EQ(temp(82), INVALID_DOUBLE);
    EXPECT_FALSE(isRemoteModeOn());
}

TEST_F(RemoteWordsTest, PointIdsAreNormalisedInBothPools)
{
    struct CaseT
    {
        const char* text;
        const char* normal;
    };
    const CaseT cases[] = {
        {"000123", "123"}, {"+0045", "45"}, {"-007", "-7"}, {"0000", "0"}, {"A007", "A007"},
    };
    for (const CaseT& c : cases)
    {
        ASSERT_EQ(devSetSysAscii(16, c.text), 0);
        normalizePointIdText(16, true);
        EXPECT_EQ(sysText(16), c.normal) << c.text;
        ASSERT_EQ(devSetTempPoolData(204, c.text, 0.0, SPL_UNIT_TEXT, 0, false), 0);
        normalizePointIdText(204, false);
        EXPECT_EQ(tempText(204), c.normal) << c.text;
    }
    // A temporary entry that holds a number is left alone.
    ASSERT_EQ(devSetTempPoolData(204, nullptr, 7.0, SPL_UNIT_COORDINATE, 3, false), 0);
    normalizePointIdText(204, false);
    EXPECT_DOUBLE_EQ(temp(204), 7.0);
}

TEST_F(RemoteWordsTest, AngleWordsOfTheGsiWriterReadBackInEveryUnit)
{
    struct UnitT
    {
        short status;        // status 40
        double lastDigit8;   // radians of the last digit of an eight-digit word
        double lastDigit16;
        const char* name;
    };
    // DMS: the display value the writer takes is rounded to whole seconds.
    const UnitT units[] = {
        {0, 1e-5 * WORDS_GON, 1e-5 * WORDS_GON, "gon"},
        {1, 1e-5 * WORDS_DEGREE, 1e-5 * WORDS_DEGREE, "degrees"},
        {2, WORDS_DEGREE / 3600.0, WORDS_DEGREE / 3600.0, "dms"},
        {3, 1e-4 * WORDS_MIL, 1e-5 * WORDS_MIL, "mil"},
    };
    const double angles[] = {0.0, 123.4567 * WORDS_GON, (359.0 + 59.0 / 60.0 + 59.0 / 3600.0) * WORDS_DEGREE, 6399.9 * WORDS_MIL};
    GsiCodecC* codec = GsiCodecC::getInstance();
    for (const UnitT& u : units)
        for (double angle : angles)
            for (bool wide : {false, true})
            {
                ASSERT_EQ(devSetStatus(40, u.status), 0);
                ASSERT_EQ(devSetTempPoolData(21, nullptr, angle, SPL_UNIT_ANGLE, 3, false), 0);
                char tpl[] = "ST196^1,ID21";
                char line[GsiCodecC::MAX_LINE_SIZE] = {};
                ASSERT_EQ(wide ? codec->scanPrintFormat_GSI16(tpl, 0, line) : codec->scanPrintFormat_GSI8(tpl, 0, line),
                          0);
                // The word as written, sent back as the design direction 24.
                std::string word(line[0] == '*' ? line + 1 : line);
                word = word.substr(0, word.find(' '));
                word.replace(0, 2, "24");
                const std::string put = std::string(wide ? "*PUT/" : "PUT/") + word;
                ASSERT_TRUE(handlePutRequest(put.c_str())) << put;
                const double back = temp(24);
                const double tolerance = (wide ? u.lastDigit16 : u.lastDigit8) * 1.0001;
                EXPECT_NEAR(back, angle, tolerance) << u.name << " " << put;
            }
}
} // namespace
