/*
 * Converts between time stamps, two kinds of date text and the packed numbers written to the
 * instrument's clock values. The order number from shortDateOrder is meant for both
 * formatShortDate and parseShortDate: writing with one order and reading with another swaps day,
 * month and year. formatDateText and parseDateText form a second pair that carries the date alone,
 * so the time of day is lost on the way.
 */
#include "app/services/DateTimeTexts.h"

#include <cstdio>
#include <cstring>

#include "app/framework/DevFacade.h"

namespace
{
constexpr unsigned short VALUE_TIME_OF_DAY = 560;
constexpr unsigned short VALUE_DATE = 561;
constexpr unsigned short VALUE_YEAR = 562;
constexpr int DATE_PARSE_FAILED = 4;
constexpr unsigned short STATUS_DATE_ORDER = 224;

// Clock values are packed as whole + a / 100 + b / 10,000; the millionth
// keeps a later truncation from losing the last digit.
double packClockValue(int whole, int hundredths, int tenThousandths)
{
    // 14:05:09 packs as 14 + 0.05 + 0.0009 + 0.000001 = 14.050901.
    return whole + hundredths / 100.0 + tenThousandths / 10000.0 + 0.000001;
}

// Stops at the first character that is no digit, a terminator included; value then holds only the
// digits before it.
bool readDigits(const char* text, int count, int& value)
{
    value = 0;
    for (int i = 0; i < count; ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}
// Two digits at the text's index; -1 when they are not digits.
int twoDigits(const char16_t* text, int index)
{
    int value = 0;
    for (int i = index; i < index + 2; ++i)
    {
        if (text[i] < u'0' || text[i] > u'9')
            return -1;
        value = value * 10 + (text[i] - u'0');
    }
    return value;
}
} // namespace

int shortDateOrder()
{
    const short order = devGetStatusOr(STATUS_DATE_ORDER, 0);
    return order == 1 || order == 2 ? order : 0;
}

void formatShortDate(int order, int day, int month, int year, char* text, std::size_t size)
{
    if (text == nullptr || size == 0)
        return;
    // The remainder keeps each part to two digits: 2026 becomes 26.
    day %= 100;
    month %= 100;
    year %= 100;
    if (order == 1)
        std::snprintf(text, size, "%.2d.%.2d.%.2d", month, day, year);
    else if (order == 2)
        std::snprintf(text, size, "%.2d.%.2d.%.2d", year, month, day);
    else
        std::snprintf(text, size, "%.2d.%.2d.%.2d", day, month, year);
}

bool parseShortDate(int order, const char16_t* text, int& day, int& month, int& year)
{
    if (text == nullptr)
        return false;
    int first = -1;
    int last = -1;
    int length = 0;
    for (; text[length] != 0; ++length)
        if (text[length] == u'.')
        {
            if (first < 0)
                first = length;
            // Moves on with every dot, while first stays at the first one.
            last = length;
        }
    // The digits read stop at the terminator.
    if (first < 0)
        return false;
    // In "12.16.26" the dots are at 2 and 5, so the pairs start at 0, 3 and 6; order 1 then gives
    // month 12, day 16, year 26. Only digits are tested, not calendar ranges.
    const int parts[3] = {twoDigits(text, 0), twoDigits(text, first + 1), twoDigits(text, last + 1)};
    if (parts[0] < 0 || parts[1] < 0 || parts[2] < 0)
        return false;
    day = order == 1 ? parts[1] : order == 2 ? parts[2] : parts[0];
    month = order == 1 ? parts[0] : parts[1];
    year = order == 2 ? parts[0] : parts[2];
    return true;
}

void makeCurrentTimeStamp(TimeStampT& stamp)
{
    stamp = TimeStampT(TIME_INVALID);
    stamp.setNow();
}

void setClockValuesFromTimeStamp(const TimeStampT& stamp)
{
    // The field getters of an invalid stamp answer marker numbers, which
    // would set the instrument's clock to nonsense.
    if (!stamp.isValid())
        return;
    const TimeStampFieldsT fields = stamp.getFields();
    TimeStampT today;
    today.setNow();
    // Without a valid current time the stamp is treated as another day, so date and year are
    // written.
    if (today.isValid())
    {
        const TimeStampFieldsT now = today.getFields();
        if (now.day == fields.day && now.month == fields.month && now.year == fields.year)
        {
            devSetSysValue(VALUE_TIME_OF_DAY, packClockValue(fields.hour, fields.minute, fields.second), false);
            return;
        }
    }
    // Month is the whole part and day the hundredths: 16 December packs as 12.160001. The year
    // goes separately.
    devSetSysValue(VALUE_DATE, packClockValue(fields.month, fields.day, 0), false);
    devSetSysValue(VALUE_YEAR, fields.year, false);
}

int formatDateText(const TimeStampT& stamp, FixStringT& text)
{
    text.clear();
    // The result is 0 here too; only the empty text tells the caller.
    if (!stamp.isValid())
        return 0;
    const TimeStampFieldsT fields = stamp.getFields();
    text.format("%02d%02d%04d", fields.day, fields.month, fields.year);
    return 0;
}

int parseDateText(TimeStampT& stamp, const char* text)
{
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    if (length < 8 || length > 24)
    {
        stamp = TimeStampT(TIME_INVALID);
        return DATE_PARSE_FAILED;
    }
    // Leading characters are skipped: "Date16122026" gives 16, 12 and 2026.
    const char* date = text + length - 8;
    int day = 0;
    int month = 0;
    int year = 0;
    // The chain stops at the first failure, so set runs only when all three parts are digits.
    if (!readDigits(date, 2, day) || !readDigits(date + 2, 2, month) || !readDigits(date + 4, 4, year) ||
        !stamp.set(year, month, day, 0, 0, 0))
    {
        stamp = TimeStampT(TIME_INVALID);
        return DATE_PARSE_FAILED;
    }
    return 0;
}
