/*
 * Checks the settable local clock: which calendar times are accepted, how they convert to and from
 * milliseconds since 1970, and how a set time runs on. Setting a time stores its distance from
 * ClockC::utcMs() as OffsetMs in the registry file of the root in use, and getLocalTime() is
 * expected to follow the underlying clock at that distance. The fixture tests put a ManualClockC
 * underneath, so time moves only through advance() and exact values can be compared. The last test
 * runs on the host clock and therefore checks ranges.
 */
#include "platform/LocalTime.h"
#include "platform/ManualClockC.h"
#include "platform/RegistryC.h"
#include "support/TempRootC.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace plat;

namespace
{

// Does no checking, so the tables can build times that do not exist, such as month 13. dayOfWeek
// is not filled in; the tests read it only from times the platform code returns.
SystemTimeT makeTime(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    SystemTimeT t;
    t.year = static_cast<uint16_t>(y);
    t.month = static_cast<uint16_t>(mo);
    t.day = static_cast<uint16_t>(d);
    t.hour = static_cast<uint16_t>(h);
    t.minute = static_cast<uint16_t>(mi);
    t.second = static_cast<uint16_t>(s);
    t.milliseconds = static_cast<uint16_t>(ms);
    return t;
}

// Binary mode keeps the bytes as they are on disk for an exact comparison. A file that cannot be
// opened reads as an empty string, so callers must also check the content.
std::string readAll(const std::string& host)
{
    std::ifstream in(host, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Uses EXPECT rather than ASSERT, so one failure still shows the other wrong fields. The weekday
// is not compared here; callers check it themselves.
void expectTime(const SystemTimeT& t, int y, int mo, int d, int h, int mi, int s, int ms)
{
    EXPECT_EQ(t.year, y);
    EXPECT_EQ(t.month, mo);
    EXPECT_EQ(t.day, d);
    EXPECT_EQ(t.hour, h);
    EXPECT_EQ(t.minute, mi);
    EXPECT_EQ(t.second, s);
    EXPECT_EQ(t.milliseconds, ms);
}

TEST(LocalTime, RefusesDatesThatDoNotExist)
{
    struct CaseT
    {
        SystemTimeT time;
        bool valid;
    };
    // Rows sit on both sides of a limit: 30 and 31 April, 23:59:59.999 against hour 24, minute 60,
    // second 60 or millisecond 1000. For 29 February, 2024 and 2000 are leap years, while 1900 is
    // not, being divisible by 100 but not by 400. The year range starts at 1601.
    const CaseT cases[] = {
        {makeTime(2024, 4, 30), true},
        {makeTime(2024, 4, 31), false},
        {makeTime(2024, 13, 1), false},
        {makeTime(2024, 0, 1), false},
        {makeTime(2024, 1, 0), false},
        {makeTime(2024, 12, 31, 23, 59, 59, 999), true},
        {makeTime(2024, 2, 29), true},
        {makeTime(2023, 2, 29), false},
        {makeTime(2000, 2, 29), true},
        {makeTime(1900, 2, 29), false},
        {makeTime(2024, 1, 1, 24), false},
        {makeTime(2024, 1, 1, 0, 60), false},
        {makeTime(2024, 1, 1, 0, 0, 60), false},
        {makeTime(2024, 1, 1, 0, 0, 0, 1000), false},
        {makeTime(1600, 12, 31), false},
        {makeTime(1601, 1, 1), true},
    };
    for (const CaseT& c : cases) {
        // Names the row in a failure message, since every row fails on the same line.
        SCOPED_TRACE(testing::Message() << c.time.year << "-" << c.time.month << "-" << c.time.day << " "
                                        << c.time.hour << ":" << c.time.minute << ":" << c.time.second << "."
                                        << c.time.milliseconds);
        EXPECT_EQ(isValidSystemTime(c.time), c.valid);
    }
}

TEST(LocalTime, ConversionsRoundTripAndKnowTheWeekday)
{
    struct CaseT
    {
        SystemTimeT time;
        int64_t ms;
        int dayOfWeek;
    };
    // Weekdays count from Sunday as 0, so Thursday 1 January 1970 is 4. The row at -1 ms must
    // round down into the previous day, giving 23:59:59.999 on a Wednesday, and not towards zero.
    // The 1601 row is the earliest valid date.
    const CaseT cases[] = {
        {makeTime(1970, 1, 1), 0, 4},
        {makeTime(1969, 12, 31, 23, 59, 59, 999), -1, 3},
        {makeTime(2000, 2, 29, 12), 951825600000, 2},
        {makeTime(2024, 6, 1, 8), ManualClockC::DEFAULT_UTC_START_MS, 6},
        {makeTime(1601, 1, 1), -11644473600000, 1},
    };
    for (const CaseT& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(systemTimeToMs(c.time), c.ms);
        const SystemTimeT back = msToSystemTime(c.ms);
        expectTime(back, c.time.year, c.time.month, c.time.day, c.time.hour, c.time.minute, c.time.second,
                   c.time.milliseconds);
        EXPECT_EQ(back.dayOfWeek, c.dayOfWeek);
    }
}

class LocalTimeF : public ::testing::Test
{
protected:
    // Installed before the test body runs, so the offset is taken and read back against the same
    // manual clock.
    void SetUp() override { ClockC::install(&m_clock); }
    ManualClockC m_clock;
};

TEST_F(LocalTimeF, SetTimeMovesWithTheClockAcrossTheYearEnd)
{
    ASSERT_TRUE(setLocalTime(makeTime(2023, 12, 31, 23, 59, 59, 500)));
    expectTime(getLocalTime(), 2023, 12, 31, 23, 59, 59, 500);
    EXPECT_EQ(getLocalTime().dayOfWeek, 0); // a Sunday
    // 500 ms before midnight plus 1000 ms is 00:00:00.500 on 1 January, so day, month, year and
    // weekday must all carry over.
    m_clock.advance(1000);
    const SystemTimeT t = getLocalTime();
    expectTime(t, 2024, 1, 1, 0, 0, 0, 500);
    EXPECT_EQ(t.dayOfWeek, 1);
}

TEST_F(LocalTimeF, FifteenIdleMinutesShowOnTheLocalClock)
{
    ASSERT_TRUE(setLocalTime(makeTime(2024, 3, 10, 9, 50)));
    // 900 seconds are 15 minutes: 9:50 becomes 10:05, carrying into the hour.
    m_clock.advance(900 * 1000);
    expectTime(getLocalTime(), 2024, 3, 10, 10, 5, 0, 0);
}

TEST_F(LocalTimeF, SettingChangesOnlyTheOffsetAndABadTimeChangesNothing)
{
    const int64_t utc = ClockC::utcMs();
    ASSERT_TRUE(setLocalTime(makeTime(2031, 7, 15, 6, 30)));
    EXPECT_EQ(ClockC::utcMs(), utc); // the clock underneath is untouched
    // 31 April and month 13 are refused before anything is stored, so the reading below must still
    // be the July time set first. The clock has not been advanced, so it matches to the
    // millisecond.
    EXPECT_FALSE(setLocalTime(makeTime(2031, 4, 31, 6, 30)));
    EXPECT_FALSE(setLocalTime(makeTime(2031, 13, 1)));
    expectTime(getLocalTime(), 2031, 7, 15, 6, 30, 0, 0);
}

// Like the instrument's battery-backed clock, a set clock outlives a
// restart: when its root is used again (the instrument started again) the
// clock runs on from what was set; another root, another instrument, starts
// on host local time.
TEST_F(LocalTimeF, ASetClockRunsOnWhenItsRootIsUsedAgain)
{
    TempRootC instrument;
    ASSERT_TRUE(instrument.valid());
    // The registry file is Windows/registry.dat below the root, so its folder is made before the
    // clock is set.
    std::filesystem::create_directories(instrument.host("Windows"));
    ASSERT_TRUE(setLocalTime(makeTime(2031, 5, 6, 7, 8, 0)));
    m_clock.advance(90 * 1000);
    {
        // While this second root is alive it is the one in use, and no clock has been set in it.
        // When the block ends, the first root is in use again.
        TempRootC other;
        ASSERT_TRUE(other.valid());
        // Only the year is compared, because the host's time zone may shift the hour or the day.
        EXPECT_EQ(getLocalTime().year, 2024) << "another instrument keeps its own clock";
        m_clock.advance(30 * 1000);
    }
    // The time spent under the other root counts too: 90 s plus 30 s take 7:08:00 to 7:10:00.
    expectTime(getLocalTime(), 2031, 5, 6, 7, 10, 0, 0);
    std::ifstream registry(instrument.host("Windows/registry.dat"));
    const std::string text((std::istreambuf_iterator<char>(registry)), {});
    EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\Platform\\Clock]"), std::string::npos) << text;
}

// The clock's key and value are written in one change of the registry file;
// what lands there is what making the key and then setting the value writes,
// beside the settings already held, on a new file and on one that has the key.
TEST_F(LocalTimeF, TheStoredClockIsWhatMakingTheKeyAndSettingTheValueWrite)
{
    // An unrelated setting that both ways of writing must carry over unchanged.
    const std::string seed = "ORLA-REGISTRY 1\n[HKEY_LOCAL_MACHINE\\Software]\n\"Owner\"=sz:\"field crew\"\n";
    for (const bool keyThere : {false, true}) {
        TempRootC twoSteps;
        ASSERT_TRUE(twoSteps.valid());
        std::filesystem::create_directories(twoSteps.host("Windows"));
        std::ofstream(twoSteps.host("Windows/registry.dat"), std::ios::binary) << seed;
        // The manual clock stands still during the test, so this offset equals the one
        // setLocalTime() works out further down. On a running clock the two could differ by some
        // milliseconds.
        const int64_t offset = systemTimeToMs(makeTime(2029, 2, 28, 23, 1, 2, 3)) - ClockC::utcMs();
        {
            RegistryC key;
            ASSERT_EQ(key.createKey(RegRootT::LocalMachine, u"Platform\\Clock"), Rc::Ok);
            // The old value 1 makes the next write replace a value instead of adding one.
            if (keyThere)
                ASSERT_EQ(key.setString(u"OffsetMs", u"1"), Rc::Ok);
            const std::string narrow = std::to_string(offset);
            // Widening char by char is enough here, as the text holds only digits and perhaps a
            // minus sign.
            ASSERT_EQ(key.setString(u"OffsetMs", std::u16string(narrow.begin(), narrow.end())), Rc::Ok);
        }
        // Read into a string before the next root is made, because from then on registry calls go
        // to that root.
        const std::string want = readAll(twoSteps.host("Windows/registry.dat"));

        TempRootC oneStep;
        ASSERT_TRUE(oneStep.valid());
        std::filesystem::create_directories(oneStep.host("Windows"));
        std::ofstream(oneStep.host("Windows/registry.dat"), std::ios::binary) << seed;
        if (keyThere) {
            RegistryC key;
            ASSERT_EQ(key.createKey(RegRootT::LocalMachine, u"Platform\\Clock"), Rc::Ok);
            ASSERT_EQ(key.setString(u"OffsetMs", u"1"), Rc::Ok);
        }
        ASSERT_TRUE(setLocalTime(makeTime(2029, 2, 28, 23, 1, 2, 3)));
        EXPECT_EQ(readAll(oneStep.host("Windows/registry.dat")), want) << "key there before: " << keyThere;
        // Two missing files would both read as empty and compare equal, so the expected text
        // itself must hold the new value and the seeded one.
        EXPECT_NE(want.find("\"OffsetMs\"=sz:"), std::string::npos) << want;
        EXPECT_NE(want.find("field crew"), std::string::npos) << want;
    }
}

TEST(LocalTimeRealClock, FollowsTheHostClockAfterSetting)
{
    const int64_t hostBefore = ClockC::utcMs();
    ASSERT_TRUE(setLocalTime(makeTime(2030, 1, 1, 12)));
    const int64_t local = systemTimeToMs(getLocalTime());
    // The host clock runs on between setting and reading, so the reading may lie up to 5 seconds
    // after the time set, but never before it.
    EXPECT_GE(local, systemTimeToMs(makeTime(2030, 1, 1, 12)));
    EXPECT_LT(local, systemTimeToMs(makeTime(2030, 1, 1, 12, 0, 5)));
    // The host's clock did not jump to 2030.
    EXPECT_LT(ClockC::utcMs() - hostBefore, 5000);
}

} // namespace
