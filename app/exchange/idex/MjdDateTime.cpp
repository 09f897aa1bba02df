/*
 * Splits a modified Julian date into day and fraction, turns the day into a Gregorian date by
 * whole-number steps and the fraction into a time of day in hundredths.
 */
#include "app/exchange/idex/MjdDateTime.h"

#include <cmath>

namespace
{
const double MJD_CENTISECONDS_PER_DAY = 8640000.0;
}

void mjdToCalendarDate(double mjd, int& year, int& month, double& day)
{
    // Meeus's algorithm for the Julian day, with the epoch offsets folded in
    // so that the year needs no correction.
    const double f = std::fmod(mjd, 1.0);
    // For 51544, z is 2451545, alpha 15, b 730563, c 1999, d 730134 and e 14. That gives day 1,
    // month 13 reduced to 1, and year 2000.
    const double z = mjd + 1.0 - f + 2400000.0;
    const double alpha = std::trunc((z - 1867216.25) / 36524.25);
    const double b = z - 1720995.0 + alpha + 1.0 - std::trunc(alpha / 4.0);
    const double c = std::trunc((b - 122.1) / 365.25);
    const double d = std::floor(365.25 * c);
    const double e = std::trunc((b - d) / 30.6001);
    day = b - d - std::trunc(30.6001 * e) + f;
    month = static_cast<int>(e) - 1;
    if (month > 12)
        month -= 12;
    // The algorithm's year starts in March, so January and February belong to the next calendar
    // year.
    year = static_cast<int>(c) + (month <= 2 ? 1 : 0);
}

void mjdToDateTime(double mjd, DateTimeFieldsT& out)
{
    out = DateTimeFieldsT{};
    // Written as negated comparisons so that not-a-number is refused too.
    if (!(mjd > 0.0) || !(mjd < MJD_LIMIT))
        return;
    double days = std::floor(mjd);
    // Rounded half away from zero; the fraction is never negative here.
    double centiseconds = std::floor((mjd - days) * MJD_CENTISECONDS_PER_DAY + 0.5);
    // Rounding can fill the day: 23:59:59.996 becomes 00:00:00.00 of the next day.
    if (centiseconds >= MJD_CENTISECONDS_PER_DAY)
    {
        days += 1.0;
        centiseconds -= MJD_CENTISECONDS_PER_DAY;
    }
    int year = 0;
    int month = 0;
    double day = 0.0;
    mjdToCalendarDate(days, year, month, day);
    out.year = static_cast<int16_t>(year);
    out.month = static_cast<uint32_t>(month);
    out.day = static_cast<uint32_t>(day);
    // For 51544 the remainder of 51547 by 7 is 6, a Saturday.
    out.weekday = static_cast<uint32_t>(std::fmod(days + 3.0, 7.0));
    auto s = static_cast<uint32_t>(centiseconds);
    out.hundredths = s % 100;
    s /= 100;
    out.second = s % 60;
    s /= 60;
    out.minute = s % 60;
    out.hour = (s / 60) % 24;
}
