/*
 * Converts between a count of seconds and calendar fields. secondsToTm is the core of the downward
 * direction, and makeTime adds the fields up and then calls it to rewrite the record in normal
 * form. Both rest on the same leap-day count, so they must be changed together. Callers that pass
 * no record share g_sharedTime, which each such call overwrites.
 */
#include "app/framework/Calendar.h"

#include <cstdint>

namespace {

// Days before each month; row 1 is for leap years.
constexpr std::int32_t DAYS_BEFORE[2][12] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335},
};

// The instrument keeps no time zone and no daylight saving.
constexpr std::int32_t TIME_ZONE_OFFSET = 0;
constexpr std::int32_t DAYLIGHT_STATE = 0;

constexpr std::uint32_t SECONDS_PER_DAY = 86400;

BrokenDownTimeT g_sharedTime;

bool isLeapYear(std::int64_t yearSince1900)
{
    return yearSince1900 % 4 == 0 && yearSince1900 != 0;
}

std::int64_t leapDaysBefore(std::int64_t yearSince1900)
{
    // Counts the leap years before this one: year 4 gives 0, year 5 gives 1.
    return yearSince1900 > 0 ? (yearSince1900 - 1) / 4 : 0;
}

std::int64_t daysBeforeYear(std::int64_t yearSince1900)
{
    return 365 * yearSince1900 + leapDaysBefore(yearSince1900);
}

} // namespace

std::int32_t daysBeforeMonth(std::int32_t yearSince1900, std::int32_t month)
{
    if (month < 0 || month > 11)
        month = 0;
    // The 365 days of each past year are not included; makeTime adds them separately as 31536000
    // seconds per year. Year 100, month 2 gives 24 + 60 = 84.
    return static_cast<std::int32_t>(leapDaysBefore(yearSince1900)) +
           DAYS_BEFORE[isLeapYear(yearSince1900) ? 1 : 0][month];
}

BrokenDownTimeT* secondsToTm(BrokenDownTimeT* record, std::uint32_t seconds, std::int32_t daylight)
{
    if (record == nullptr)
        record = &g_sharedTime;
    const std::int64_t days = seconds / SECONDS_PER_DAY;
    // This estimate can be too high but not too low, so stepping down suffices. Day 1825 gives 5,
    // but year 5 begins at day 1826, so the result is year 4, day 365: 31 December.
    std::int64_t year = days / 365;
    while (year > 0 && daysBeforeYear(year) > days)
        --year;
    const auto dayOfYear = static_cast<std::int32_t>(days - daysBeforeYear(year));
    const std::int32_t* table = DAYS_BEFORE[isLeapYear(year) ? 1 : 0];
    std::int32_t month = 11;
    while (month > 0 && table[month] > dayOfYear)
        --month;
    record->daylight = daylight < 0 ? DAYLIGHT_STATE : daylight;
    // Day 0 was a Monday, hence the 1 added.
    record->weekday = static_cast<std::int32_t>((days + 1) % 7);
    record->year = static_cast<std::int32_t>(year);
    record->dayOfYear = dayOfYear;
    record->month = month;
    record->dayOfMonth = dayOfYear - table[month] + 1;
    record->hour = static_cast<std::int32_t>((seconds % SECONDS_PER_DAY) / 3600);
    record->minute = static_cast<std::int32_t>((seconds % 3600) / 60);
    record->second = static_cast<std::int32_t>(seconds % 60);
    return record;
}

std::uint32_t makeTime(BrokenDownTimeT& time)
{
    // Month -1 is December of the year before.
    std::int32_t years = time.month / 12;
    std::int32_t month = time.month % 12;
    // Division truncates towards zero, so month -13 leaves years -1 and remainder -1, which become
    // -2 and 11.
    if (month < 0) {
        month += 12;
        --years;
    }
    const std::int64_t year = static_cast<std::int64_t>(time.year) + years;
    // Keeps the narrowing cast below from changing the year.
    if (year < INT32_MIN || year > INT32_MAX)
        return TIME_INVALID;
    const std::int64_t days =
        static_cast<std::int64_t>(daysBeforeMonth(static_cast<std::int32_t>(year), month)) - 1 +
        time.dayOfMonth;
    // In double, so that fields far out of range give a total out of range
    // instead of wrapping round.
    const double total = static_cast<double>(days) * 86400.0 + static_cast<double>(year) * 31536000.0 +
                         time.hour * 3600.0 + time.minute * 60.0 + static_cast<double>(time.second);
    // The upper bound itself is excluded because that value is TIME_INVALID.
    if (total < 0.0 || total >= 4294967295.0)
        return TIME_INVALID;
    const auto seconds = static_cast<std::uint32_t>(total);
    // A negative daylight becomes 0 here, before the shift is worked out. A positive one makes the
    // result 3600 less than the time the record shows.
    secondsToTm(&time, seconds, time.daylight);
    const std::uint32_t shift = (time.daylight > 0 ? 3600u : 0u) + TIME_ZONE_OFFSET;
    if (seconds < shift)
        return TIME_INVALID;
    return seconds - shift;
}

BrokenDownTimeT* breakDownTime(std::uint32_t seconds)
{
    return secondsToTm(&g_sharedTime, seconds, -1);
}

bool normaliseBrokenDownTime(BrokenDownTimeT& time)
{
    const std::uint32_t seconds = makeTime(time);
    // makeTime normalises a representable record itself; one out of range
    // takes the form of the invalid marker.
    if (seconds == TIME_INVALID)
        secondsToTm(&time, seconds, time.daylight);
    // True in both cases, so the result does not tell an invalid record from a valid one.
    return true;
}

bool breakDownTimeInto(std::uint32_t seconds, BrokenDownTimeT& out)
{
    // Goes through the shared record, so an earlier pointer from breakDownTime sees the new time
    // as well.
    out = *breakDownTime(seconds);
    return true;
}

bool isWindowSet(std::uint32_t first, std::uint32_t last)
{
    // A bound of 0 stands for not set.
    return first != 0 && last != 0;
}

bool isInWindow(std::uint32_t first, std::uint32_t last, std::uint32_t seconds)
{
    // Both ends belong to the window; time 0 is outside even when first is 0.
    return seconds != 0 && first <= seconds && seconds <= last;
}
