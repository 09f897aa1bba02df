#include "platform/LocalTime.h"

#include "platform/ClockC.h"
#include "platform/InstrumentRoot.h"
#include "platform/RegistryC.h"
#include "platform/Text.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>

namespace plat
{

namespace
{

constexpr int64_t MS_PER_DAY = 86400000;
constexpr const char16_t* CLOCK_KEY = u"Platform\\Clock";
constexpr const char16_t* CLOCK_OFFSET = u"OffsetMs";

// The offset of the instrument's clock from the current clock's UTC, for the
// instrument root it was read from (another root is another instrument).
struct OffsetStateT
{
    std::mutex lock;
    bool loaded = false;
    std::string root;
    int64_t ms = 0;
};

OffsetStateT& offsetState()
{
    static OffsetStateT* s_state = new OffsetStateT;
    return *s_state;
}

int64_t hostOffsetMs()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    return localtime_r(&now, &local) != nullptr ? static_cast<int64_t>(local.tm_gmtoff) * 1000 : 0;
}

// The offset kept under the root, like the battery-backed clock of the
// instrument: a set clock runs on across a restart.
bool storedOffsetMs(int64_t& ms)
{
    RegistryC key;
    std::u16string text;
    if (key.openKey(RegRootT::LocalMachine, CLOCK_KEY) != Rc::Ok || key.queryString(CLOCK_OFFSET, text) != Rc::Ok)
        return false;
    const std::string narrow = utf16ToUtf8(text);
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(narrow.c_str(), &end, 10);
    if (narrow.empty() || *end != '\0' || errno != 0)
        return false;
    ms = value;
    return true;
}

void storeOffsetMs(int64_t ms)
{
    // One read-change-write makes the key if need be and sets the value: the
    // clock is set often (every date and time typed), each set a registry
    // cycle. A root without a registry keeps the clock for this run only.
    RegValueT value;
    value.name = CLOCK_OFFSET;
    value.type = RegTypeT::String;
    value.text = utf8ToUtf16(std::to_string(ms));
    RegistryC().setValues({RegKeyValuesT{RegRootT::LocalMachine, CLOCK_KEY, {value}}});
}

// Under the state's lock: the offset of the current root, read once per root.
int64_t& currentOffsetMs(OffsetStateT& state)
{
    const std::string root = instrumentRoot();
    if (!state.loaded || root != state.root)
    {
        int64_t stored = 0;
        state.ms = !root.empty() && storedOffsetMs(stored) ? stored : hostOffsetMs();
        state.root = root;
        state.loaded = true;
    }
    return state.ms;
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
    OffsetStateT& state = offsetState();
    int64_t offset = 0;
    {
        std::lock_guard<std::mutex> lock(state.lock);
        offset = currentOffsetMs(state);
    }
    return msToSystemTime(ClockC::utcMs() + offset);
}

bool setLocalTime(const SystemTimeT& time)
{
    if (!isValidSystemTime(time))
        return false;
    OffsetStateT& state = offsetState();
    std::lock_guard<std::mutex> lock(state.lock);
    int64_t& offset = currentOffsetMs(state);
    offset = systemTimeToMs(time) - ClockC::utcMs();
    if (!state.root.empty())
        storeOffsetMs(offset);
    return true;
}

} // namespace plat
