#pragma once
#include <cstdint>

// The instrument's local time: the current clock's UTC plus an offset. Like
// the instrument's battery-backed clock it outlives a restart: setLocalTime
// keeps the offset in the registry of the instrument root
// ("HKEY_LOCAL_MACHINE\Platform\Clock", "OffsetMs"), where the next start
// reads it. A root that has none starts on host local time (the host's UTC
// offset). Setting the instrument's time never sets the host clock. Under a
// manual clock local time moves with that clock.
namespace plat
{

struct SystemTimeT
{
    uint16_t year = 0;
    uint16_t month = 0;     // 1..12
    uint16_t dayOfWeek = 0; // 0 = Sunday; computed, ignored by setLocalTime
    uint16_t day = 0;       // 1..31
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t milliseconds = 0;
};

SystemTimeT getLocalTime();
// False (nothing changed) for a date or time that does not exist: month 13,
// 31 April, 29 February outside a leap year, hour 24, ... Years 1601..30827.
bool setLocalTime(const SystemTimeT& time);

// Field checks and conversions used by the above (ms since 1970-01-01 00:00).
bool isValidSystemTime(const SystemTimeT& time);
int64_t systemTimeToMs(const SystemTimeT& time);
SystemTimeT msToSystemTime(int64_t ms);

} // namespace plat
