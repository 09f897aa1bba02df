// Modified Julian dates to calendar dates: the rounding to hundredths, the
// day boundary, a leap day, the epoch, and the values that give nothing;
// the foot of the length conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/exchange/idex/IdexStatements.h"
#include "app/exchange/idex/MjdDateTime.h"
#include "devices/Units/UnitConversionC.h"

namespace
{
struct MjdCaseT
{
    double mjd;
    std::vector<unsigned> fields; // year, month, day, hour, minute, second, hundredths, weekday
};

std::vector<unsigned> fieldsOf(const DateTimeFieldsT& t)
{
    return {static_cast<unsigned>(t.year), t.month, t.day, t.hour, t.minute, t.second, t.hundredths, t.weekday};
}
}

TEST(MjdDateTime, CasesGiveTheirCalendarFields)
{
    const std::vector<MjdCaseT> cases = {
        {51544.5, {2000, 1, 1, 12, 0, 0, 0, 6}},
        {60000.999999999, {2023, 2, 26, 0, 0, 0, 0, 0}},
        {51603.0, {2000, 2, 29, 0, 0, 0, 0, 2}},
        {0.5, {1858, 11, 17, 12, 0, 0, 0, 3}},
        {59278.588194444, {2021, 3, 5, 14, 7, 0, 0, 5}},
        {59278.58819560185, {2021, 3, 5, 14, 7, 0, 10, 5}},
        {0.0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {-3.5, {0, 0, 0, 0, 0, 0, 0, 0}},
        {NAN, {0, 0, 0, 0, 0, 0, 0, 0}},
        {MJD_LIMIT, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const MjdCaseT& c : cases)
    {
        DateTimeFieldsT t;
        t.year = 77;
        mjdToDateTime(c.mjd, t);
        EXPECT_EQ(fieldsOf(t), c.fields) << c.mjd;
    }
}

TEST(MjdDateTime, CalendarDateKeepsTheFractionOfTheDay)
{
    int year = 0;
    int month = 0;
    double day = 0.0;
    mjdToCalendarDate(51544.75, year, month, day);
    EXPECT_EQ(year, 2000);
    EXPECT_EQ(month, 1);
    EXPECT_DOUBLE_EQ(day, 1.75);
    // Across the Gregorian century rule: 1900 had no 29 February.
    mjdToCalendarDate(15079.0, year, month, day);
    EXPECT_EQ((std::vector<double>{double(year), double(month), day}), (std::vector<double>{1900, 3, 1}));
}

// Feet in files are the instrument's own foot: the same metres as its
// distance conversion gives for the foot (unit 1), so the numbers of a file
// show as they stand in it.
TEST(IdexLengths, FeetAreTheInstrumentsOwnFoot)
{
    double metres = 0.0;
    ASSERT_EQ(UnitConversionC::getInstance()->convertUnitToSystem(1000.0, SPL_UNIT_DISTANCE, 1, metres), 0);
    EXPECT_DOUBLE_EQ(metres, 304.8);
    EXPECT_EQ(idexConvertLength(IDEX_UNIT_US_SURVEY_FEET, 1000.0), metres);
    EXPECT_EQ(idexConvertLength(IDEX_UNIT_INT_FEET, 1000.0), metres);
}
