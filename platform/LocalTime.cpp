#include "platform/LocalTime.h"

#include "platform/ClockC.h"

#include <atomic>
#include <ctime>
#include <mutex>

namespace plat
{

namespace
{

constexpr int64_t MS_PER_DAY = 86400000;

std::atomic<int64_t> g_offsetMs{0};
std::once_flag g_offsetOnce;

void initOffset()
{
    std::call_once(g_offsetOnce, [] {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        if (localtime_r(&now, &local) != nullptr)
            g_offsetMs.store(static_cast<int64_t>(local.tm_gmtoff) * 1000);
    });
}

bool isLeapYear(int64_t y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int64_t y, int m)
{
    static const int s_days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : s_days[m - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2);
}

int64_t floorDiv(int64_t a, int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

} // namespace

bool isValidSystemTime(const SystemTimeT& t)
{
    if (t.year < 1601 || t.year > 30827 || t.month < 1 || t.month > 12)
        return false;
    if (t.day < 1 || t.day > daysInMonth(t.year, t.month))
        return false;
    return t.hour < 24 && t.minute < 60 && t.second < 60 && t.milliseconds < 1000;
}

int64_t systemTimeToMs(const SystemTimeT& t)
{
    const int64_t days = daysFromCivil(t.year, t.month, t.day);
    return days * MS_PER_DAY + ((t.hour * 60 + t.minute) * 60 + t.second) * int64_t{1000} + t.milliseconds;
}

SystemTimeT msToSystemTime(int64_t ms)
{
    const int64_t days = floorDiv(ms, MS_PER_DAY);
    int64_t rest = ms - days * MS_PER_DAY;
    int64_t y = 0;
    int64_t m = 0;
    int64_t d = 0;
    civilFromDays(days, y, m, d);
    SystemTimeT t;
    t.year = static_cast<uint16_t>(y);
    t.month = static_cast<uint16_t>(m);
    t.day = static_cast<uint16_t>(d);
    t.dayOfWeek = static_cast<uint16_t>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
    t.milliseconds = static_cast<uint16_t>(rest % 1000);
    rest /= 1000;
    t.second = static_cast<uint16_t>(rest % 60);
    rest /= 60;
    t.minute = static_cast<uint16_t>(rest % 60);
    t.hour = static_cast<uint16_t>(rest / 60);
    return t;
}

SystemTimeT getLocalTime()
{
    initOffset();
    return msToSystemTime(ClockC::utcMs() + g_offsetMs.load());
}

bool setLocalTime(const SystemTimeT& time)
{
    if (!isValidSystemTime(time))
        return false;
    initOffset();
    g_offsetMs.store(systemTimeToMs(time) - ClockC::utcMs());
    return true;
}

} // namespace plat
