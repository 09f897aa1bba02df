/*
 * Checks time stamps counted in seconds since 1900, and the calendar functions beneath them,
 * against a count worked out separately with std::chrono. Two bounds from that reference, the
 * start of 1992 and the last second of 2035, decide what the tests expect to be valid. The stamp
 * tests go from fields to seconds and back, then through refused input, date arithmetic and
 * comparison. The calendar tests call the broken-down time functions directly, where years count
 * from 1900 and months from zero, unlike the full years and one-based months of the stamps.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>

#include "app/framework/Calendar.h"
#include "app/framework/TimeStampT.h"

namespace {

using namespace std::chrono;

// Seconds since 1900-01-01 by the standard library's civil calendar, as an
// independent reference for the library's own.
std::int64_t referenceSeconds(int y, unsigned m, unsigned d, int h = 0, int mi = 0, int s = 0)
{
    // The operator/ forms build a year_month_day, and converting that to sys_days gives a plain
    // day number that can be subtracted.
    const sys_days day{year{y} / month{m} / d};
    const sys_days base{year{1900} / January / 1};
    // The LL suffix makes the product 64-bit. 2035-12-31 is day 49672, and 49672 * 86400 =
    // 4291660800 would overflow a 32-bit int.
    return (day - base).count() * 86400LL + h * 3600 + mi * 60 + s;
}

// Both bounds lie above INT32_MAX, so they fit 32 bits only as unsigned values: 33602 days give
// 2903212800 here, and the last second of 2035 is 4291747199.
const std::uint32_t FIRST_VALID = static_cast<std::uint32_t>(referenceSeconds(1992, 1, 1));
const std::uint32_t LAST_VALID = static_cast<std::uint32_t>(referenceSeconds(2035, 12, 31, 23, 59, 59));

// Holds a full year with one-based month and day, in the argument order of set and fromDate. The
// refusal tables also put impossible dates in it, so a DateCase need not name a real day.
struct DateCase
{
    int y, m, d, h, mi, s;
};

// Uses EXPECT rather than ASSERT, so one wrong field does not hide the others. It also serves for
// invalid stamps, where c holds the markers instead of a date.
void expectFields(const TimeStampT& t, const DateCase& c)
{
    EXPECT_EQ(t.getYear(), c.y);
    EXPECT_EQ(t.getMonth(), c.m);
    EXPECT_EQ(t.getDay(), c.d);
    EXPECT_EQ(t.getHour(), c.h);
    EXPECT_EQ(t.getMinute(), c.mi);
    EXPECT_EQ(t.getSecond(), c.s);
}

} // namespace

TEST(TimeStamp, EveryDayOfTheWindowAgreesWithTheCivilCalendar)
{
    const sys_days first{year{1992} / January / 1};
    const sys_days last{year{2035} / December / 31};
    int checked = 0;
    // Steps by whole days through sys_days, so month lengths and leap years come from the standard
    // library alone.
    for (sys_days day = first; day <= last; day += days{1}) {
        const year_month_day ymd{day};
        const int y = static_cast<int>(ymd.year());
        const auto m = static_cast<unsigned>(ymd.month());
        const auto d = static_cast<unsigned>(ymd.day());
        // A time of day that walks through hours, minutes and seconds.
        const int secondOfDay = (checked * 7919 + 13) % 86400;
        // Day 0 gets second 13, or 00:00:13, and day 1 gets second 7932, or 02:12:12. Since 7919
        // shares no factor with 86400, no time of day repeats during the loop.
        const DateCase c{y, static_cast<int>(m), static_cast<int>(d), secondOfDay / 3600,
                         secondOfDay / 60 % 60, secondOfDay % 60};
        const std::int64_t expected = referenceSeconds(y, m, d, c.h, c.mi, c.s);

        // ASSERT ends the test at the first bad day. A calendar error would otherwise be reported
        // again for thousands of days after it.
        TimeStampT fromFields;
        ASSERT_TRUE(fromFields.set(c.y, c.m, c.d, c.h, c.mi, c.s)) << y << "-" << m << "-" << d;
        ASSERT_EQ(fromFields.getSeconds(), expected) << y << "-" << m << "-" << d;

        // The way back starts from the reference count and not from fromFields, so an error made
        // equally in both directions cannot cancel out.
        const TimeStampT fromSeconds(static_cast<std::uint32_t>(expected));
        ASSERT_TRUE(fromSeconds.isValid());
        const TimeStampFieldsT& f = fromSeconds.getFields();
        ASSERT_TRUE(f.year == c.y && f.month == c.m && f.day == c.d && f.hour == c.h &&
                    f.minute == c.mi && f.second == c.s)
            << y << "-" << m << "-" << d;

        // The answer points at a record that the next breakDownTime call overwrites, so it is read
        // at once. Weekdays count from Sunday as 0, matching c_encoding, and the day of the year
        // is 0 on 1 January.
        const BrokenDownTimeT* tm = breakDownTime(static_cast<std::uint32_t>(expected));
        ASSERT_EQ(static_cast<unsigned>(tm->weekday), weekday{day}.c_encoding());
        ASSERT_EQ(tm->dayOfYear, (day - sys_days{ymd.year() / January / 1}).count());
        ++checked;
    }
    // 44 years of 365 days are 16060, and the 11 leap days from 1992 to 2032 make 16071. The count
    // proves that the loop really covered the window.
    EXPECT_EQ(checked, 16071);
}

TEST(TimeStamp, ValidityIsExactlyTheWindow)
{
    // Tries both sides of each bound, then the extremes. LAST_VALID + 86400 is 4291833599, still
    // below the 32-bit limit, so the sum does not wrap to a small number.
    const std::uint32_t samples[] = {0,           1,          100,         FIRST_VALID - 86400, FIRST_VALID - 1,
                                     FIRST_VALID, FIRST_VALID + 1, LAST_VALID - 1, LAST_VALID,
                                     LAST_VALID + 1, LAST_VALID + 86400, 4294967294u, 4294967295u};
    for (std::uint32_t s : samples) {
        const bool inside = s >= FIRST_VALID && s <= LAST_VALID;
        EXPECT_EQ(TimeStampT(s).isValid(), inside) << s;
        // The constructor replaces a value outside the window with TIME_INVALID. setSeconds
        // differs: it keeps what it was given and only reports that it is invalid.
        EXPECT_EQ(TimeStampT(s).getSeconds(), inside ? s : TIME_INVALID) << s;
    }
    // And a walk over the whole representable range.
    for (std::uint64_t s = 0; s <= UINT32_MAX; s += 999983) {
        const auto v = static_cast<std::uint32_t>(s);
        ASSERT_EQ(TimeStampT(v).isValid(), v >= FIRST_VALID && v <= LAST_VALID) << v;
    }

    expectFields(TimeStampT(FIRST_VALID), {1992, 1, 1, 0, 0, 0});
    expectFields(TimeStampT(LAST_VALID), {2035, 12, 31, 23, 59, 59});
}

TEST(TimeStamp, StampsThatAreNotValidAnswerMarkers)
{
    // Takes the marker itself, a second in 1900 and the last second before the window, since the
    // getters must treat all three alike.
    for (std::uint32_t s : {TIME_INVALID, 100u, FIRST_VALID - 1}) {
        TimeStampT t;
        t.setSeconds(s);
        // Each getter has its own negative marker, from -32763 for the year down to -32768 for the
        // second, so a caller can tell which field it read from an invalid stamp.
        expectFields(t, {-32763, -32764, -32765, -32766, -32767, -32768});
    }
    TimeStampT t;
    EXPECT_FALSE(t.setSeconds(100));
    EXPECT_EQ(t.getSeconds(), 100u) << "stored as given";
    EXPECT_FALSE(t.isValid());
    TimeStampFieldsT f{};
    EXPECT_FALSE(TimeStampT::fieldsOf(TIME_INVALID, f));
    EXPECT_FALSE(TimeStampT::fieldsOf(100, f)) << "1900 is outside the window";
    // A false answer does not mean the record was left alone: after the two refused calls it holds
    // the year 1900. Callers have to go by the return value, not by the contents.
    EXPECT_EQ(f.year, 1900);
    EXPECT_TRUE(TimeStampT::fieldsOf(FIRST_VALID, f));
}

TEST(TimeStamp, SettingFields)
{
    struct Case
    {
        DateCase date;
        bool accepted;
        // Read only when accepted is false. It separates a refusal that turns the stamp into
        // TIME_INVALID from one that keeps the earlier time.
        bool leavesMarker; // false: unchanged
    };
    // A day that passes the plain limits but is missing from its month, such as 29 February 2023
    // or 31 April, leaves the marker. A field outside its own limits, such as month 13 or year
    // 2036, changes nothing. The last row would become 2020 if the year were cut to 16 bits before
    // the check.
    const Case cases[] = {
        {{2000, 2, 29, 12, 0, 0}, true, false},
        {{2024, 2, 29, 0, 0, 0}, true, false},
        {{2023, 2, 29, 0, 0, 0}, false, true},
        {{2024, 4, 31, 0, 0, 0}, false, true},
        {{2035, 12, 31, 23, 59, 59}, true, false},
        {{1992, 1, 1, 0, 0, 0}, true, false},
        {{2036, 1, 1, 0, 0, 0}, false, false},
        {{1991, 12, 31, 23, 59, 59}, false, false},
        {{2020, 13, 1, 0, 0, 0}, false, false},
        {{2020, 0, 1, 0, 0, 0}, false, false},
        {{2020, 1, 32, 0, 0, 0}, false, false},
        {{2020, 1, 1, 24, 0, 0}, false, false},
        {{2020, 1, 1, 0, 60, 0}, false, false},
        {{2020, 1, 1, 0, 0, -1}, false, false},
        {{2020 + 65536, 1, 1, 0, 0, 0}, false, false},
    };
    // A valid time that no row uses, so an unchanged stamp cannot be mistaken for one that was
    // set.
    const std::uint32_t before = static_cast<std::uint32_t>(referenceSeconds(2010, 6, 15, 8, 30, 0));
    for (const Case& c : cases) {
        const DateCase& d = c.date;
        TimeStampT t(before);
        EXPECT_EQ(t.set(d.y, d.m, d.d, d.h, d.mi, d.s), c.accepted) << d.y << "-" << d.m << "-" << d.d;
        if (c.accepted) {
            EXPECT_EQ(t.getSeconds(), referenceSeconds(d.y, d.m, d.d, d.h, d.mi, d.s));
            expectFields(t, d);
        } else {
            EXPECT_EQ(t.getSeconds(), c.leavesMarker ? TIME_INVALID : before) << d.y << "-" << d.m << "-" << d.d;
        }
        // fromDate has no earlier time to fall back on, so both kinds of refusal give TIME_INVALID
        // here.
        const TimeStampT made = TimeStampT::fromDate(d.y, d.m, d.d, d.h, d.mi, d.s);
        EXPECT_EQ(made.isValid(), c.accepted);
        EXPECT_EQ(made.getSeconds(), c.accepted ? t.getSeconds() : TIME_INVALID);
    }
}

TEST(TimeStamp, AddingRollsFieldsOver)
{
    struct Case
    {
        DateCase start;
        char unit;
        std::int32_t count;
        DateCase expected;
        // Says whether the result is inside the window. Rows with false still list the date
        // reached, because the stamp keeps its seconds.
        bool valid;
    };
    // Months are added first and surplus days then roll on: 31 January 2024 plus one month is 31
    // February, two days past the 29th, so 2 March. In 2023 the same step gives 3 March. March
    // minus 3 is month 0, December of the year before, and March plus 25 is month 28, April two
    // years later.
    const Case cases[] = {
        {{2024, 1, 31, 10, 0, 0}, 'm', 1, {2024, 3, 2, 10, 0, 0}, true},
        {{2023, 1, 31, 10, 0, 0}, 'm', 1, {2023, 3, 3, 10, 0, 0}, true},
        {{2024, 3, 15, 0, 0, 0}, 'm', -3, {2023, 12, 15, 0, 0, 0}, true},
        {{2024, 3, 15, 0, 0, 0}, 'm', 25, {2026, 4, 15, 0, 0, 0}, true},
        {{2000, 2, 29, 1, 2, 3}, 'y', 1, {2001, 3, 1, 1, 2, 3}, true},
        {{2000, 12, 31, 0, 0, 0}, 'd', 1, {2001, 1, 1, 0, 0, 0}, true},
        {{2000, 3, 1, 0, 0, 0}, 'd', -1, {2000, 2, 29, 0, 0, 0}, true},
        {{2020, 1, 1, 0, 0, 0}, 'd', 366, {2021, 1, 1, 0, 0, 0}, true},
        {{1992, 1, 1, 0, 0, 0}, 'd', -1, {1991, 12, 31, 0, 0, 0}, false},
        {{2035, 12, 31, 5, 0, 0}, 'd', 1, {2036, 1, 1, 5, 0, 0}, false},
        {{2035, 1, 1, 0, 0, 0}, 'y', 1, {2036, 1, 1, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        const DateCase& s = c.start;
        TimeStampT t = TimeStampT::fromDate(s.y, s.m, s.d, s.h, s.mi, s.s);
        ASSERT_TRUE(t.isValid());
        const bool ok = c.unit == 'd' ? t.addDays(c.count) : c.unit == 'm' ? t.addMonths(c.count) : t.addYears(c.count);
        const DateCase& e = c.expected;
        EXPECT_EQ(ok, c.valid) << s.y << "-" << s.m << "-" << s.d << " " << c.unit << c.count;
        // Checked for invalid rows too. One day before 1992 still stores FIRST_VALID - 86400, so a
        // failed add can leave a number other than TIME_INVALID.
        EXPECT_EQ(t.getSeconds(), referenceSeconds(e.y, e.m, e.d, e.h, e.mi, e.s))
            << s.y << "-" << s.m << "-" << s.d << " " << c.unit << c.count;
    }

    // 2036-06-01 would be 4304880000 seconds, more than 32 bits hold, so this add ends in the
    // marker. The 2036-01-01 rows above still fit and keep their count.
    TimeStampT beyond = TimeStampT::fromDate(2035, 6, 1, 0, 0, 0);
    EXPECT_FALSE(beyond.addYears(1)) << "2036-06-01 cannot be represented";
    EXPECT_EQ(beyond.getSeconds(), TIME_INVALID);

    // A default stamp holds TIME_INVALID, and adding to it must leave it so, whatever the count.
    TimeStampT marker;
    EXPECT_FALSE(marker.addDays(-100)) << "the marker's own date is not a date to count from";
    EXPECT_EQ(marker.getSeconds(), TIME_INVALID);

    // The largest count must not wrap round to a date inside the window. The stamp is made anew
    // before addYears, because the first add has left it invalid.
    TimeStampT t = TimeStampT::fromDate(2020, 5, 5, 0, 0, 0);
    EXPECT_FALSE(t.addDays(INT32_MAX));
    EXPECT_FALSE(t.isValid());
    t = TimeStampT::fromDate(2020, 5, 5, 0, 0, 0);
    EXPECT_FALSE(t.addYears(INT32_MAX));
    EXPECT_FALSE(t.isValid());
}

TEST(TimeStamp, EarlierDateComparesDatesOnly)
{
    // Two times on one day, so any difference found between them could come only from the time.
    const TimeStampT may10 = TimeStampT::fromDate(2020, 5, 10, 12, 0, 0);
    const TimeStampT may10late = TimeStampT::fromDate(2020, 5, 10, 23, 59, 59);
    // The year has to decide first: June comes after May, yet 2019 is earlier. The next lines work
    // the other way, since 1 June has a smaller day than 10 May, and 1 January 2021 a smaller
    // month as well.
    EXPECT_FALSE(may10.isEarlierDate(TimeStampT::fromDate(2019, 6, 1, 0, 0, 0)));
    EXPECT_TRUE(may10.isEarlierDate(TimeStampT::fromDate(2020, 5, 11, 0, 0, 0)));
    EXPECT_TRUE(may10.isEarlierDate(TimeStampT::fromDate(2020, 6, 1, 0, 0, 0)));
    EXPECT_TRUE(may10.isEarlierDate(TimeStampT::fromDate(2021, 1, 1, 0, 0, 0)));
    EXPECT_FALSE(may10.isEarlierDate(may10late));
    EXPECT_FALSE(may10late.isEarlierDate(may10));
    // Markers are very negative, so an invalid stamp reads as earliest.
    EXPECT_TRUE(TimeStampT().isEarlierDate(may10));
    EXPECT_FALSE(may10.isEarlierDate(TimeStampT()));
}

TEST(Calendar, MakeTimeNormalisesAndRefusesWhatItCannotHold)
{
    // makeTime takes this record by reference and writes the normalised fields back. Month 12 of
    // year 123 is one past December 2023, so it becomes month 0 of year 124.
    BrokenDownTimeT t{};
    t.year = 123;
    t.month = 12;
    t.dayOfMonth = 1;
    EXPECT_EQ(makeTime(t), referenceSeconds(2024, 1, 1));
    EXPECT_EQ(t.year, 124);
    EXPECT_EQ(t.month, 0);
    EXPECT_EQ(t.weekday, 1) << "a Monday";

    // Month -1 of 2000 is December 1999, its 32nd day is 1 January, and 23:60 carries into 2
    // January at 00:00. The day of the year counts from 0, so it reads 1.
    t = {};
    t.year = 100;
    t.month = -1;
    t.dayOfMonth = 32;
    t.hour = 23;
    t.minute = 60;
    EXPECT_EQ(makeTime(t), referenceSeconds(2000, 1, 2, 0, 0, 0)) << "32 December 1999, 24:00";
    EXPECT_EQ(t.dayOfMonth, 2);
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.dayOfYear, 1);

    struct Case
    {
        std::int32_t year, month, day, second;
    };
    // 1899 and 2037 fall outside what 32 bits can count from 1900. The INT32 rows would overflow
    // if month or second carries were added in 32 bits, and the last row is one second before the
    // start of counting.
    const Case refused[] = {
        {-1, 0, 1, 0},
        {137, 0, 1, 0},
        {INT32_MAX, 12, 1, 0},
        {INT32_MIN, -1, 1, 0},
        {100, 0, INT32_MAX, INT32_MAX},
        {0, 0, 1, -1},
    };
    for (const Case& c : refused) {
        BrokenDownTimeT r{};
        r.year = c.year;
        r.month = c.month;
        r.dayOfMonth = c.day;
        r.second = c.second;
        EXPECT_EQ(makeTime(r), TIME_INVALID) << c.year << " " << c.month;
    }
    // The day must be set to 1, because day 0 of January 1900 would be 31 December 1899, before
    // the first second that can be counted.
    BrokenDownTimeT zero{};
    zero.dayOfMonth = 1;
    EXPECT_EQ(makeTime(zero), 0u);
    EXPECT_EQ(zero.weekday, 1) << "1900-01-01 was a Monday";
}

TEST(Calendar, SharedRecordAndWindows)
{
    BrokenDownTimeT mine{};
    EXPECT_TRUE(breakDownTimeInto(static_cast<std::uint32_t>(referenceSeconds(2001, 9, 9, 1, 46, 40)), mine));
    EXPECT_EQ(mine.year, 101);
    EXPECT_EQ(mine.month, 8);
    EXPECT_EQ(mine.daylight, 0);
    // Overwrites the shared record with 1900, which would show in mine if the two were the same
    // storage.
    breakDownTime(0);
    EXPECT_EQ(mine.year, 101) << "the caller's copy is not the shared record";
    EXPECT_EQ(daysBeforeMonth(0, 2), 59) << "1900 is a common year";
    // The answer leaves out the 365 days of each ordinary year: 24 leap days from 1904 to 1996,
    // plus 31 + 29 for January and February 2000.
    EXPECT_EQ(daysBeforeMonth(100, 2), 24 + 60) << "leap days before 2000, then March of a leap year";

    // A zero on either side means that the window is not set.
    EXPECT_TRUE(isWindowSet(1, 2));
    EXPECT_FALSE(isWindowSet(0, 2));
    EXPECT_FALSE(isWindowSet(1, 0));
    // Both ends belong to the window. An unset window contains nothing, so the last check fails
    // although 0 lies between 0 and 20.
    EXPECT_TRUE(isInWindow(10, 20, 10));
    EXPECT_TRUE(isInWindow(10, 20, 20));
    EXPECT_FALSE(isInWindow(10, 20, 21));
    EXPECT_FALSE(isInWindow(0, 20, 0));
}
