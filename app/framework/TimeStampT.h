#pragma once
#include <cstdint>

#include "app/framework/Calendar.h"

// The broken-down form of a stamp as callers see it: full year, month 1 to 12.
struct TimeStampFieldsT
{
    std::int16_t year;
    std::int16_t month;
    std::int16_t day;
    std::int16_t hour;
    std::int16_t minute;
    std::int16_t second;
};

// A date and time as seconds since 1900-01-01 00:00:00. Valid are exactly the
// stamps from 1992-01-01 00:00:00 to 2035-12-31 23:59:59; all ones is the
// invalid marker. The field getters of a stamp that is not valid answer fixed
// marker numbers (-32763 year to -32768 second).
class TimeStampT
{
public:
    static constexpr std::int16_t YEAR_MARKER = -32763;
    static constexpr std::int16_t MONTH_MARKER = -32764;
    static constexpr std::int16_t DAY_MARKER = -32765;
    static constexpr std::int16_t HOUR_MARKER = -32766;
    static constexpr std::int16_t MINUTE_MARKER = -32767;
    static constexpr std::int16_t SECOND_MARKER = -32768;

    // Seconds that do not make a valid stamp store the invalid marker.
    explicit TimeStampT(std::uint32_t seconds = TIME_INVALID);
    static TimeStampT fromDate(int year, int month, int day, int hour, int minute, int second);

    std::uint32_t getSeconds() const { return m_seconds; }
    // Stores the seconds as they are; answers whether they are valid.
    bool setSeconds(std::uint32_t seconds);
    bool isValid() const;

    static bool isValidFields(const TimeStampFieldsT& fields);
    static bool fieldsOf(std::uint32_t seconds, TimeStampFieldsT& out);
    // The seconds of fields that name an existing date and time, or false and
    // the invalid marker (31 April, 29 February of a common year).
    static bool fromFields(const TimeStampFieldsT& fields, std::uint32_t& seconds);
    // Fields out of range: false, no change. A date that does not exist: false
    // and the invalid marker.
    bool setFields(const TimeStampFieldsT& fields);
    bool set(int year, int month, int day, int hour, int minute, int second);
    bool fromFieldsOrInvalid(const TimeStampFieldsT& fields);

    // One record shared by all stamps, valid until the next call.
    const TimeStampFieldsT& getFields() const;
    std::int16_t getYear() const;
    std::int16_t getMonth() const;
    std::int16_t getDay() const;
    std::int16_t getHour() const;
    std::int16_t getMinute() const;
    std::int16_t getSecond() const;

    // Compares the dates only.
    bool isEarlierDate(const TimeStampT& other) const;

    // Field arithmetic with roll-over (31 January plus one month is 3 March in
    // a common year); the result is stored and its validity answered. A stamp
    // holding the invalid marker stays invalid.
    bool addDays(std::int32_t count);
    bool addMonths(std::int32_t count);
    bool addYears(std::int32_t count);

    // The instrument's clock: time of day from the device clock, date and year
    // from their system values. False when they do not make a valid stamp.
    bool setNow();

private:
    enum class FieldT { DAY, MONTH, YEAR };
    bool addToField(FieldT field, std::int32_t count);

    std::uint32_t m_seconds;
};
