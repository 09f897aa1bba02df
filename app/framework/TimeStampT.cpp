/*
 * Converts between a count of seconds and calendar fields, and accepts a stamp only if it survives
 * the trip to fields and back. breakDownTime and makeTime do the calendar arithmetic; fieldsOf and
 * fromFields wrap them with the range check, and isValid runs both in turn. Setters taking fields
 * end in fromFields, while field arithmetic changes the broken-down record and lets makeTime roll
 * it over. Readers go through getFields, which refills one record shared by all stamps.
 */
#include "app/framework/TimeStampT.h"

#include <cstdint>
#include <cmath>

#include "app/framework/DevFacade.h"

namespace {

constexpr std::int16_t FIRST_YEAR = 1992;
// The last full year that fits: 32 bits of seconds counted from 1900 run out in February 2036.
constexpr std::int16_t LAST_YEAR = 2035;

// Overwritten by every getFields call, the single-field getters included, so copy what you need
// before asking another stamp.
TimeStampFieldsT g_sharedFields;

TimeStampFieldsT markerFields()
{
    return {TimeStampT::YEAR_MARKER,  TimeStampT::MONTH_MARKER,  TimeStampT::DAY_MARKER,
            TimeStampT::HOUR_MARKER, TimeStampT::MINUTE_MARKER, TimeStampT::SECOND_MARKER};
}

bool sameFields(const TimeStampFieldsT& a, const TimeStampFieldsT& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.second == b.second;
}

} // namespace

TimeStampT::TimeStampT(std::uint32_t seconds) : m_seconds(seconds)
{
    if (!isValid())
        m_seconds = TIME_INVALID;
}

TimeStampT TimeStampT::fromDate(int year, int month, int day, int hour, int minute, int second)
{
    TimeStampT stamp;
    // Narrowing comes first and the comparison afterwards detects a loss: year 67528 would become
    // 1992, differs from its argument, and leaves the stamp at the invalid marker.
    const TimeStampFieldsT fields = {
        static_cast<std::int16_t>(year), static_cast<std::int16_t>(month),
        static_cast<std::int16_t>(day),  static_cast<std::int16_t>(hour),
        static_cast<std::int16_t>(minute), static_cast<std::int16_t>(second)};
    // Values that do not fit the 16-bit fields must not wrap into range.
    if (fields.year == year && fields.month == month && fields.day == day && fields.hour == hour &&
        fields.minute == minute && fields.second == second)
        stamp.fromFieldsOrInvalid(fields);
    return stamp;
}

// Unlike the constructor, this keeps refused seconds, so getSeconds returns them and the add
// methods can still start from them.
bool TimeStampT::setSeconds(std::uint32_t seconds)
{
    m_seconds = seconds;
    return isValid();
}

bool TimeStampT::isValid() const
{
    TimeStampFieldsT fields;
    std::uint32_t back = TIME_INVALID;
    return m_seconds != TIME_INVALID && fieldsOf(m_seconds, fields) && fromFields(fields, back) &&
           back == m_seconds;
}

// Checks each field by itself, so 31 April passes here; only fromFields finds out that the day
// does not exist.
bool TimeStampT::isValidFields(const TimeStampFieldsT& f)
{
    return f.year >= FIRST_YEAR && f.year <= LAST_YEAR && f.month >= 1 && f.month <= 12 &&
           f.day >= 1 && f.day <= 31 && f.hour >= 0 && f.hour <= 23 && f.minute >= 0 &&
           f.minute <= 59 && f.second >= 0 && f.second <= 59;
}

bool TimeStampT::fieldsOf(std::uint32_t seconds, TimeStampFieldsT& out)
{
    if (seconds == TIME_INVALID) {
        out = markerFields();
        return false;
    }
    // From here on out receives the real date even when the answer is false, for example for a
    // year before 1992.
    const BrokenDownTimeT* t = breakDownTime(seconds);
    out.year = static_cast<std::int16_t>(t->year + 1900);
    out.month = static_cast<std::int16_t>(t->month + 1);
    out.day = static_cast<std::int16_t>(t->dayOfMonth);
    out.hour = static_cast<std::int16_t>(t->hour);
    out.minute = static_cast<std::int16_t>(t->minute);
    out.second = static_cast<std::int16_t>(t->second);
    return isValidFields(out);
}

bool TimeStampT::fromFields(const TimeStampFieldsT& fields, std::uint32_t& seconds)
{
    if (isValidFields(fields)) {
        BrokenDownTimeT t = {};
        t.second = fields.second;
        t.minute = fields.minute;
        t.hour = fields.hour;
        t.dayOfMonth = fields.day;
        t.month = fields.month - 1;
        t.year = fields.year - 1900;
        t.daylight = -1;
        // makeTime normalises t in place, so back must be built after this call: 31 April comes
        // back as 1 May, differs from the input and is refused.
        const std::uint32_t result = makeTime(t);
        // The normalised record must give back the very fields, or the day
        // does not exist in that month.
        const TimeStampFieldsT back = {
            static_cast<std::int16_t>(t.year + 1900), static_cast<std::int16_t>(t.month + 1),
            static_cast<std::int16_t>(t.dayOfMonth),  static_cast<std::int16_t>(t.hour),
            static_cast<std::int16_t>(t.minute),      static_cast<std::int16_t>(t.second)};
        if (result != TIME_INVALID && sameFields(back, fields)) {
            seconds = result;
            return true;
        }
    }
    // Both kinds of failure overwrite the caller's seconds; a caller that wants to keep its old
    // value must check the ranges first.
    seconds = TIME_INVALID;
    return false;
}

bool TimeStampT::setFields(const TimeStampFieldsT& fields)
{
    if (!isValidFields(fields))
        return false;
    // The result can be ignored because a failure has stored the marker, which isValid then
    // reports.
    fromFields(fields, m_seconds);
    return isValid();
}

bool TimeStampT::set(int year, int month, int day, int hour, int minute, int second)
{
    const TimeStampFieldsT fields = {
        static_cast<std::int16_t>(year), static_cast<std::int16_t>(month),
        static_cast<std::int16_t>(day),  static_cast<std::int16_t>(hour),
        static_cast<std::int16_t>(minute), static_cast<std::int16_t>(second)};
    if (fields.year != year || fields.month != month || fields.day != day || fields.hour != hour ||
        fields.minute != minute || fields.second != second)
        return false;
    return setFields(fields);
}

bool TimeStampT::fromFieldsOrInvalid(const TimeStampFieldsT& fields)
{
    // Needed because setFields leaves the old seconds in place when a field is out of range.
    m_seconds = TIME_INVALID;
    if (!setFields(fields))
        m_seconds = TIME_INVALID;
    return isValid();
}

const TimeStampFieldsT& TimeStampT::getFields() const
{
    if (!isValid() || !fieldsOf(m_seconds, g_sharedFields))
        g_sharedFields = markerFields();
    return g_sharedFields;
}

std::int16_t TimeStampT::getYear() const { return getFields().year; }
std::int16_t TimeStampT::getMonth() const { return getFields().month; }
std::int16_t TimeStampT::getDay() const { return getFields().day; }
std::int16_t TimeStampT::getHour() const { return getFields().hour; }
std::int16_t TimeStampT::getMinute() const { return getFields().minute; }
std::int16_t TimeStampT::getSecond() const { return getFields().second; }

// Works on values copied by the getters; two getFields references would both name the shared
// record and always compare equal. An invalid stamp has the year marker -32763 and so counts as
// earlier than any valid one, while two invalid stamps are not earlier than each other.
bool TimeStampT::isEarlierDate(const TimeStampT& other) const
{
    const std::int16_t year = getYear();
    const std::int16_t otherYear = other.getYear();
    if (year != otherYear)
        return year < otherYear;
    const std::int16_t month = getMonth();
    const std::int16_t otherMonth = other.getMonth();
    if (month != otherMonth)
        return month < otherMonth;
    return getDay() < other.getDay();
}

bool TimeStampT::addToField(FieldT field, std::int32_t count)
{
    // Adding to the marker would work on its own date (February 2036) and
    // could yield a valid stamp out of nothing.
    if (m_seconds == TIME_INVALID)
        return false;
    BrokenDownTimeT t = *breakDownTime(m_seconds);
    std::int32_t* target = field == FieldT::DAY     ? &t.dayOfMonth
                           : field == FieldT::MONTH ? &t.month
                                                    : &t.year;
    // Summed in 64 bits so that an extreme count is detected instead of overflowing the 32-bit
    // field.
    const std::int64_t sum = static_cast<std::int64_t>(*target) + count;
    if (sum < INT32_MIN || sum > INT32_MAX) {
        m_seconds = TIME_INVALID;
        return false;
    }
    *target = static_cast<std::int32_t>(sum);
    // Rolls the excess over: 29 February 2024 plus one year becomes 1 March 2025. A result outside
    // the valid years is stored as makeTime returns it and answered with false.
    m_seconds = makeTime(t);
    return isValid();
}

bool TimeStampT::addDays(std::int32_t count)
{
    return addToField(FieldT::DAY, count);
}

bool TimeStampT::addMonths(std::int32_t count)
{
    return addToField(FieldT::MONTH, count);
}

bool TimeStampT::addYears(std::int32_t count)
{
    return addToField(FieldT::YEAR, count);
}

namespace {

// A truncated field, or -1 (refused by the field check) for a value that does
// not fit a 16-bit field, so a wild system value can never wrap into range.
std::int16_t truncatedField(double value)
{
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(value > -32768.0 && value < 32768.0))
        return -1;
    return static_cast<std::int16_t>(std::trunc(value));
}

} // namespace

bool TimeStampT::setNow()
{
    char hour = 0;
    char minute = 0;
    char second = 0;
    devGetMirtTime(hour, minute, second);

    // Date as month.day and the year, in system units; their result codes are
    // not consulted: a value that could not be read fails the field check.
    double display = 0.0;
    // Starting at -1 keeps an unset date or year outside the valid ranges.
    double date = -1.0;
    double year = -1.0;
    devGetSysValue(561, VALUE_CURRENT, display, date);
    devGetSysValue(562, VALUE_CURRENT, display, year);

    TimeStampFieldsT fields;
    fields.year = truncatedField(year);
    fields.month = truncatedField(date);
    // The 0.2 absorbs the representation error of dates such as 12.31.
    const std::int16_t hundredths = truncatedField(date * 100.0 + 0.2);
    fields.day = hundredths < 0 ? -1 : static_cast<std::int16_t>(hundredths % 100);
    fields.hour = hour;
    fields.minute = minute;
    fields.second = second;

    // Fields out of range leave the stamp unchanged, whereas a date that does not exist makes
    // fromFields store the marker.
    if (!isValidFields(fields))
        return false;
    if (!fromFields(fields, m_seconds))
        return false;
    return isValid();
}
