// Reading an edited text back into the bound value: the number each unit's
// rules give (seen as handed to the conversion), marks missing, fields out
// of range, suffixes and texts that are no numbers.
#include <cmath>

#include "ValueAdgetFixture.h"
#include "app/adgets/AngleAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/GradeAdgC.h"
#include "platform/CoreTypes.h"

namespace
{
using vtest::narrowText;

class ValueParseTest : public vtest::ValueAdgetFixture
{
protected:
    void SetUp() override
    {
        ValueAdgetFixture::SetUp();
        passThrough();
    }
};

struct CaseT
{
    short unitStatus;
    const char* text;
    double number;
};

void expectNumber(double actual, double expected, const char* text)
{
    if (expected == INVALID_DOUBLE)
        EXPECT_EQ(actual, INVALID_DOUBLE) << text;
    else
        EXPECT_NEAR(actual, expected, 1e-12) << text;
}
} // namespace

TEST_F(ValueParseTest, AngleTextsByUnit)
{
    const CaseT cases[] = {
        // Degrees-minutes-seconds (status 40 = 2): packed, nudged up.
        {2, " 12\xB0" "05'07\"", 12.050701},
        {2, "012\xB0" "05'07\"", 12.050701},
        {2, "-12\xB0" "05'07\"", -12.050701},
        {2, "-0\xB0" "30'00\"", -0.300001},
        // Seconds with decimals are read as a number.
        {2, "12\xB0" "05'07.5\"", 12.050751},
        {2, "12\xB0" "05'7.25\"", 12.050726},
        // Minutes 60 to 99 are joined and left to the conversion.
        {2, "12\xB0" "75'00\"", 12.750001},
        {2, "12\xB0" "05'99\"", 12.059901},
        // A field out of range.
        {2, "12\xB0" "100'00\"", INVALID_DOUBLE},
        {2, "12\xB0" "05'100.5\"", INVALID_DOUBLE},
        // Marks missing: no degree sign, degrees 0; no apostrophe, minutes 0;
        // no closing quote, seconds 0.
        {2, "05'07\"", 0.000701},
        {2, "\xB0" "05'07\"", 0.050701},
        {2, "12\xB0" "05", 12.000001},
        {2, "12\xB0" "05'07", 12.050001},
        {2, "12", 0.000001},
        // The decimal units, with and without their suffix.
        {0, "123.4567 g", 123.4567},
        {0, "123.4567", 123.4567},
        {1, " 90.5\xB0", 90.5},
        {3, "1600.25 mil", 1600.25},
        {0, "-3.5", -3.5},
        // No number reads as 0.
        {0, "abc", 0.0},
        {0, "", 0.0},
        {1, "12x5", 12.0},
    };
    double value = 0.0;
    AngleAdgC angle(1, &value, nullptr, 0);
    for (const CaseT& c : cases)
    {
        status(40, c.unitStatus);
        m_pass.m_lastIn = -99.0;
        angle.parseText(narrowText(c.text));
        expectNumber(m_pass.m_lastIn, c.number, c.text);
        expectNumber(value, c.number, c.text);
        EXPECT_EQ(vtest::bytes(angle.getText()), c.text);
    }
    // An unreadable unit reads as 0.
    m_pool.m_result = 26;
    angle.parseText(narrowText("12.5"));
    EXPECT_EQ(value, 0.0);
}

TEST_F(ValueParseTest, DistanceAndCoordinateTextsByUnit)
{
    const CaseT cases[] = {
        {0, "  12.345 m", 12.345},
        {0, " 12.3456m", 12.3456},
        {1, "   2.500 ft", 2.5},
        {2, "2.5fi", 2.5},
        {0, "x", 0.0},
        // Feet, inches and sixteenths (status 41 = 7).
        {7, " 5\xB7" "07\xB7" "03", 5.070301},
        {7, "-5\xB7" "07\xB7" "03", -5.070301},
        {7, "12\xB7" "11\xB7" "15", 12.111501},
        {7, "5\xB7" "07\xB7", 5.070001},
        {7, "\xB7" "07\xB7" "03", 0.070301},
        {7, "5", 0.000001},
        {7, "5\xB7" "100\xB7" "03", INVALID_DOUBLE},
    };
    double d = 0.0;
    double e = 0.0;
    DistanceAdgC distance(1, &d, nullptr, 0, 0.0);
    CoordinateAdgC coordinate(2, &e, nullptr, 0, 0.0);
    for (const CaseT& c : cases)
    {
        status(41, c.unitStatus);
        status(51, 3);
        distance.parseText(narrowText(c.text));
        expectNumber(d, c.number, c.text);
        coordinate.parseText(narrowText(c.text));
        expectNumber(e, c.number, c.text);
    }
}

TEST_F(ValueParseTest, GradeTextsAndRatiosWithoutConversion)
{
    struct GradeCaseT
    {
        short status300;
        const char* text;
        double number;
    };
    const GradeCaseT cases[] = {
        {1, "  5.0000 %", 0.05},
        {1, "-12.5", -0.125},
        {1, "none", 0.0},
        {0, "1.000:  0.500 h:v", 0.5},
        {0, "2:1", 0.5},
        {2, "1.000:  2.000 v:h", 0.5},
        {2, "3:1.5", 2.0},
        // The second number 0 (or either below 0.00001) has no ratio.
        {0, "1.000:  0.000", INVALID_DOUBLE},
        {2, "0:5", INVALID_DOUBLE},
        {0, "1.000", INVALID_DOUBLE},
        {0, "4:2*", 0.5},
        {9, "1:2", 0.0},
    };
    double g = 0.0;
    GradeAdgC grade(1, &g, nullptr, true);
    for (const GradeCaseT& c : cases)
    {
        status(300, c.status300);
        const int conversions = m_pass.m_toSystem;
        grade.parseText(narrowText(c.text));
        expectNumber(g, c.number, c.text);
        EXPECT_EQ(m_pass.m_toSystem, conversions) << "grades are not converted";
    }
}
