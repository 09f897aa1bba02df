#pragma once
#include <cstdint>

// The library's own calendar: seconds since 1900-01-01 00:00:00, no time zone
// and no daylight saving. A year counted from 1900 is a leap year when it is
// divisible by 4 and not 0, which holds for every representable year.

// All ones: no time.
inline constexpr std::uint32_t TIME_INVALID = 0xFFFFFFFFu;

struct BrokenDownTimeT
{
    std::int32_t second;
    std::int32_t minute;
    std::int32_t hour;
    std::int32_t dayOfMonth; // 1 to 31
    std::int32_t month;      // 0 to 11
    std::int32_t year;       // since 1900
    std::int32_t weekday;    // 0 Sunday to 6 Saturday
    std::int32_t dayOfYear;  // 0 to 365
    std::int32_t daylight;
};

// Seconds of the record, or TIME_INVALID when outside the representable range.
// Fields out of their ranges roll over; the record is normalised in place.
std::uint32_t makeTime(BrokenDownTimeT& time);
// Breaks the seconds down into one record shared by all callers (daylight -1,
// which becomes 0); valid until the next call. Application thread only.
BrokenDownTimeT* breakDownTime(std::uint32_t seconds);
// Into record, or into the shared record when record is null.
BrokenDownTimeT* secondsToTm(BrokenDownTimeT* record, std::uint32_t seconds, std::int32_t daylight);
// Days from 1900-01-01 to the first of the month (0 to 11) of the year.
std::int32_t daysBeforeMonth(std::int32_t yearSince1900, std::int32_t month);
bool normaliseBrokenDownTime(BrokenDownTimeT& time);
bool breakDownTimeInto(std::uint32_t seconds, BrokenDownTimeT& out);
bool isWindowSet(std::uint32_t first, std::uint32_t last);
bool isInWindow(std::uint32_t first, std::uint32_t last, std::uint32_t seconds);
