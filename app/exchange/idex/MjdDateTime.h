#pragma once
#include <cstdint>

// Dates given as a modified Julian date (days since midnight of
// 17 November 1858, the time of day as the fraction) turned into the
// calendar date and time of day of the exchange files' date fields.

struct DateTimeFieldsT
{
    int16_t year = 0;
    // Each a value below 256.
    uint32_t month = 0;
    uint32_t day = 0;
    uint32_t hour = 0;
    uint32_t minute = 0;
    uint32_t second = 0;
    uint32_t hundredths = 0;
    // 0 Sunday to 6 Saturday.
    uint32_t weekday = 0;
};

// Dates from this day on are refused (all fields 0): the year would leave
// 16 bits long before, and no exchange file means them.
inline constexpr double MJD_LIMIT = 10000000.0;

// The Gregorian calendar date of the day; the day keeps the fraction.
void mjdToCalendarDate(double mjd, int& year, int& month, double& day);
// Rounded to hundredths of a second; 0 or below (or from MJD_LIMIT on, or
// not a number) gives all fields 0.
void mjdToDateTime(double mjd, DateTimeFieldsT& out);
