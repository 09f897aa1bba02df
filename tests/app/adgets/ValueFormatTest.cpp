// The texts of the value fields: every unit row and condition of the angle,
// distance, coordinate and grade formats, the width the widget gets, and a
// change of the settings showing at the next draw.
#include <cmath>
#include <cstddef>

#include "ValueAdgetFixture.h"
#include "app/adgets/AngleAdgC.h"
#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/GradeAdgC.h"
#include "app/graphics/AngleWdgC.h"
#include "app/graphics/DistanceWdgC.h"
#include "platform/CoreTypes.h"

namespace
{
using vtest::bytes;
const double PI = 3.14159265358979323846;

struct AngleCaseT
{
    bool difference;
    bool zeros;
    std::int32_t unit;
    short status50;
    bool shortForm;
    double value;
    bool invalid;
    const char* text;
};

struct DistanceCaseT
{
    short status41;
    short status51;
    double value;
    const char* distance;
    const char* coordinate;
};

class ValueFormatTest : public vtest::ValueAdgetFixture
{
protected:
    // Each case through formatAngle of an angle or of a difference field.
    template <std::size_t N> void expectAngles(const AngleCaseT (&cases)[N])
    {
        double value = 0.0;
        AngleAdgC angle(1, &value, nullptr, 0);
        AngleDifferenceAdgC difference(2, &value, nullptr, 0);
        for (const AngleCaseT& c : cases)
        {
            status(50, c.status50);
            AngleBaseAdgC& adget = c.difference ? static_cast<AngleBaseAdgC&>(difference) : angle;
            adget.setLeadingZeros(c.zeros);
            FixStringT text;
            adget.formatAngle(c.value, c.invalid, c.shortForm, c.unit, text);
            EXPECT_EQ(bytes(text), c.text) << c.unit << " " << c.value << " status50 " << c.status50;
        }
    }
    // Each case as a distance and as a coordinate (the conversion passes values through).
    template <std::size_t N> void expectDistances(const DistanceCaseT (&cases)[N])
    {
        passThrough();
        for (const DistanceCaseT& c : cases)
        {
            status(41, c.status41);
            status(51, c.status51);
            double d = c.value;
            double e = c.value;
            DistanceAdgC distance(1, &d, nullptr, 0, 0.0);
            CoordinateAdgC coordinate(2, &e, nullptr, 0, 0.0);
            EXPECT_EQ(bytes(distance.refreshText(false)), c.distance) << c.status41 << " " << c.value;
            EXPECT_EQ(bytes(coordinate.refreshText(false)), c.coordinate) << c.status41 << " " << c.value;
        }
    }
};
} // namespace

TEST_F(ValueFormatTest, AngleFormatsByUnitConditionKindAndLeadingZeros)
{
    const AngleCaseT cases[] = {
        // 12 deg 05' 07": a blank (a plus sign for a difference), three places.
        {false, true, 1, 0, false, 12.0507, false, " 012\xB0" "05'07\""},
        {false, false, 1, 0, false, 12.0507, false, "  12\xB0" "05'07\""},
        {true, true, 1, 0, false, 12.0507, false, "+012\xB0" "05'07\""},
        {true, false, 1, 0, false, 12.0507, false, "+ 12\xB0" "05'07\""},
        {false, false, 1, 0, false, -12.0507, false, "- 12\xB0" "05'07\""},
        {true, true, 1, 0, false, -0.0005, false, "-000\xB0" "00'05\""},
        // A composed negative value (nudged away from zero) keeps its seconds.
        {true, false, 1, 0, false, -0.000201, false, "-  0\xB0" "00'02\""},
        {false, false, 1, 0, false, -12.050701, false, "- 12\xB0" "05'07\""},
        // Seconds to a tenth with status 50 = 5.
        {false, true, 1, 5, false, 12.0507, false, " 012\xB0" "05'07.0\""},
        {true, false, 1, 5, false, 12.05075, false, "+ 12\xB0" "05'07.5\""},
        {false, false, 1, 0, false, 359.5959, false, " 359\xB0" "59'59\""},
        {false, false, 1, 0, false, 0.0, true, "---\xB0--'--\""},
        {false, false, 1, 5, false, 0.0, true, "---\xB0--'--\""},
        // A value too large to split shows no number.
        {false, false, 1, 0, false, 1e12, false, ""},
        {false, false, 2, 0, false, 12.3456789, false, " 12.3457"},
        {false, true, 2, 0, false, 12.3456789, false, "012.3457"},
        {true, false, 2, 0, false, 12.3456789, false, " +12.3457"},
        {true, true, 2, 0, false, 12.3456789, false, "+012.3457"},
        {true, false, 2, 0, false, -1.5, false, "  -1.5000"},
        {false, false, 2, 0, false, 0.0, true, "---.----"},
        {false, false, 3, 0, false, 123.45678, false, "123.4568"},
        {true, true, 3, 0, false, 3.2, false, "+003.2000"},
        {true, false, 3, 0, false, 0.0, true, "---.----"},
        // Mil: three decimals in the field with status 50 = 3, two in the short form.
        {false, false, 4, 3, false, 1234.5678, false, "1234.568"},
        {false, false, 4, 3, true, 1234.5678, false, "1234.57"},
        {false, false, 4, 2, false, 1234.5678, false, "1234.57"},
        {false, true, 4, 3, false, 12.5, false, "012.500"},
        {true, false, 4, 3, false, 12.5, false, " +12.500"},
        {true, true, 4, 0, false, 12.5, false, "+0012.50"},
        {false, false, 4, 3, false, 0.0, true, "----.---"},
        {false, false, 4, 3, true, 0.0, true, "----.--"},
        {false, false, 4, 0, false, 0.0, true, "----.--"},
        // Slope in percent.
        {false, false, 5, 0, false, 12.3456, false, "  12.35"},
        {false, true, 5, 0, false, 12.3456, false, "0012.35"},
        {true, false, 5, 0, false, -2.0, false, "   -2.00"},
        {false, false, 5, 0, false, 0.0, true, "----.--"},
        {false, false, 0, 0, false, 1.0, false, "?angle unit?"},
        {true, false, 9, 0, false, 1.0, true, "?angle unit?"},
    };
    expectAngles(cases);
}

TEST_F(ValueFormatTest, AngleUnitsFromTheSettingsWithTheirSuffixesAndTheVerticalSlope)
{
    // Status 40: 0 gon, 1 degrees, 2 degrees-minutes-seconds, 3 mil; a
    // vertical angle with status 206 = 2 shows the slope in percent.
    status(50, 4);
    status(55, 1);
    double hz = PI / 2;
    AngleAdgC angle(1, &hz, nullptr, 21);
    status(40, 0);
    EXPECT_EQ(bytes(angle.refreshText(false)), "100.0000 g");
    status(40, 1);
    EXPECT_EQ(bytes(angle.refreshText(false)), " 90.0000\xB0");
    status(40, 3);
    status(50, 2);
    EXPECT_EQ(bytes(angle.refreshText(false)), "1600.00 mil");
    status(40, 2);
    status(50, 2);
    EXPECT_EQ(bytes(angle.refreshText(false)), "  90\xB0" "00'00\"");

    double v = PI / 4; // zenith 50 gon: 100 %
    AngleAdgC vertical(2, &v, nullptr, 22);
    status(40, 0);
    status(50, 4);
    status(206, 2);
    EXPECT_EQ(bytes(vertical.refreshText(false)), " 100.00 %");
    EXPECT_EQ(vertical.getUnit(), AngleBaseAdgC::UNIT_SLOPE);
    // The slope is only for the vertical angle.
    EXPECT_EQ(bytes(angle.refreshText(false)), "100.0000 g");
    // Reading back never takes the slope unit.
    vertical.parseText(vtest::narrowText("50.0000 g"));
    EXPECT_EQ(vertical.getUnit(), 3);
    EXPECT_NEAR(v, PI / 4, 1e-9);
    // An angle out of its range and an unreadable unit.
    hz = 7.0;
    EXPECT_EQ(bytes(angle.refreshText(false)), "---.---- g");
    m_pool.m_result = 26;
    EXPECT_EQ(bytes(angle.refreshText(false)), "?angle unit? g");
}

TEST_F(ValueFormatTest, DistanceAndCoordinateFormatsByUnitAndStatus51)
{
    const DistanceCaseT cases[] = {
        {0, 4, 12.34567, " 12.3457m", "      12.3457m"},
        {0, 3, 12.34567, "  12.346 m", "       12.346 m"},
        {0, 0, -1.5, "  -1.500 m", "       -1.500 m"},
        {1, 4, 2.5, "  2.5000ft", "       2.5000ft"},
        {1, 3, 2.5, "   2.500 ft", "        2.500 ft"},
        {2, 4, 2.5, "  2.5000fi", "       2.5000fi"},
        {2, 3, 2.5, "   2.500 fi", "        2.500 fi"},
        // 5 ft 7 3/16 in.
        {7, 3, 5.0703, " 5\xB7" "07\xB7" "03", " 5\xB7" "07\xB7" "03"},
        {7, 4, -5.0703, "-5\xB7" "07\xB7" "03", "-5\xB7" "07\xB7" "03"},
        {7, 3, 5.0716, "-----\xB7--\xB7--", "---------\xB7--\xB7--"},
        {7, 3, 5.1203, "-----\xB7--\xB7--", "---------\xB7--\xB7--"},
        // Any other stored unit is metres.
        {5, 3, 1.0, "   1.000 m", "        1.000 m"},
    };
    expectDistances(cases);
}

TEST_F(ValueFormatTest, AValueThatShowsAsZeroCarriesNoMinusSign)
{
    // Small negative values in each unit and resolution print as zero does;
    // one a unit of the last place away keeps its sign.
    const DistanceCaseT distances[] = {
        {0, 3, -0.0004, "   0.000 m", "        0.000 m"},
        {0, 3, -0.0, "   0.000 m", "        0.000 m"},
        {0, 3, -0.0006, "  -0.001 m", "       -0.001 m"},
        {0, 4, -0.00004, "  0.0000m", "       0.0000m"},
        {0, 4, -0.00006, " -0.0001m", "      -0.0001m"},
        {1, 3, -0.0004, "   0.000 ft", "        0.000 ft"},
        {2, 4, -0.00004, "  0.0000fi", "       0.0000fi"},
        // Feet, inches and sixteenths: less than a sixteenth is zero.
        {7, 3, -0.00001, " 0\xB7" "00\xB7" "00", " 0\xB7" "00\xB7" "00"},
        {7, 3, -0.0001, "-0\xB7" "00\xB7" "01", "-0\xB7" "00\xB7" "01"},
    };
    expectDistances(distances);
    // Angles: the difference formats keep the plus sign they give zero.
    const AngleCaseT angles[] = {
        {false, false, 2, 0, false, -0.00004, false, "  0.0000"},
        {true, false, 2, 0, false, -0.00004, false, "  +0.0000"},
        {true, true, 2, 0, false, -0.0, false, "+000.0000"},
        {true, false, 2, 0, false, -0.00006, false, "  -0.0001"},
        {false, false, 3, 0, false, -0.00004, false, "  0.0000"},
        {false, false, 4, 3, false, -0.0004, false, "  0.000"},
        {true, false, 4, 0, false, -0.004, false, "   +0.00"},
        {true, false, 5, 0, false, -0.004, false, "   +0.00"},
        {false, true, 5, 0, false, -0.004, false, "0000.00"},
        // Degrees, minutes and seconds, whole and to a tenth.
        {false, false, 1, 0, false, -0.000001, false, "   0\xB0" "00'00\""},
        {true, false, 1, 0, false, -0.000001, false, "+  0\xB0" "00'00\""},
        {true, true, 1, 5, false, -0.000001, false, "+000\xB0" "00'00.0\""},
        {true, false, 1, 5, false, -0.00001, false, "-  0\xB0" "00'00.1\""},
    };
    expectAngles(angles);
    // Grades in percent and as a ratio.
    status(300, 1);
    double g = -0.0000004;
    GradeAdgC grade(1, &g, nullptr, true);
    EXPECT_EQ(bytes(grade.refreshText(false)), "  0.0000 %");
    status(300, 0);
    g = -0.0004;
    EXPECT_EQ(bytes(grade.refreshText(false)), "1.000:  0.000 h:v");
}

TEST_F(ValueFormatTest, InvalidAndUnknownUnitTexts)
{
    passThrough();
    status(41, 0);
    status(51, 4);
    double d = INVALID_DOUBLE;
    DistanceAdgC distance(1, &d, nullptr, 0, INVALID_DOUBLE);
    CoordinateAdgC coordinate(2, &d, nullptr, 0, INVALID_DOUBLE);
    EXPECT_EQ(bytes(distance.refreshText(false)), "----.----m");
    EXPECT_EQ(bytes(coordinate.refreshText(false)), "---------.----m");
    status(51, 3);
    d = 100000.5; // outside the distance range, inside the coordinates'
    EXPECT_EQ(bytes(distance.refreshText(false)), "-----.--- m");
    EXPECT_EQ(bytes(coordinate.refreshText(false)), "   100000.500 m");
    d = 1e9;
    EXPECT_EQ(bytes(coordinate.refreshText(false)), "---------.--- m");
    d = std::nan("");
    EXPECT_EQ(bytes(distance.refreshText(false)), "-----.--- m");
    // A failed conversion.
    d = 1.0;
    m_pass.m_result = 5;
    EXPECT_EQ(bytes(distance.refreshText(false)), "-----.--- m");
    m_pass.m_result = 0;

    FixStringT text;
    DistanceAdgC::formatDistance(1.0, false, 0, text);
    EXPECT_EQ(bytes(text), "?dist unit?");
    CoordinateAdgC::formatCoordinate(1.0, false, 9, text);
    EXPECT_EQ(bytes(text), "?Coord unit?");
    // An unreadable unit: distances name it, coordinates fall back to metres.
    m_pool.m_result = 26;
    EXPECT_EQ(bytes(distance.refreshText(false)), "?dist unit? m");
    EXPECT_EQ(bytes(coordinate.refreshText(false)), "        1.000 m");
}

TEST_F(ValueFormatTest, GradeFormsFollowTheSettingOrKeepTheirUnit)
{
    struct CaseT
    {
        short status300;
        double value;
        const char* text;
    };
    const CaseT cases[] = {
        {1, 0.05, "  5.0000 %"},
        {0, 0.5, "1.000:  0.500 h:v"},
        {2, 0.5, "1.000:  2.000 v:h"},
        {2, 0.0000001, "1.000:  0.000 v:h"},
        {2, -0.25, "1.000: -4.000 v:h"},
        // A grade of 100 is too steep to show.
        {1, 100.0, "----.---- %"},
        {0, 100.0, "-:- h:v"},
        {2, INVALID_DOUBLE, "-:- v:h"},
        {1, std::nan(""), "----.---- %"},
        {7, 0.05, "?Grade unit? %"},
    };
    for (const CaseT& c : cases)
    {
        status(300, c.status300);
        double g = c.value;
        GradeAdgC grade(1, &g, nullptr, true);
        EXPECT_EQ(bytes(grade.refreshText(false)), c.text) << c.status300 << " " << c.value;
    }
    // Without following the setting the field keeps its unit.
    status(300, 1);
    double g = 0.5;
    GradeAdgC own(2, &g, nullptr, false);
    EXPECT_EQ(bytes(own.refreshText(false)), "?Grade unit? %");
    own.setUnit(3);
    EXPECT_EQ(bytes(own.refreshText(false)), "1.000:  2.000 v:h");
}

TEST_F(ValueFormatTest, GradeTextBySettingForPrograms)
{
    struct CaseT
    {
        short status300;
        double ratio;
        const char* text;
    };
    const CaseT cases[] = {
        {1, 0.125, " 12.5000 %"},   {0, 0.125, "1:  0.125 h:v"}, {2, 0.125, "1:  8.000 v:h"},
        {2, 0.0, "1:  0.000 v:h"},  {1, 64.0, "----.---- %"},    {0, -64.0, "-:- h:v"},
        {2, 63.656742, "-:- v:h"}, {3, 0.125, ""},
    };
    for (const CaseT& c : cases)
    {
        status(300, c.status300);
        FixStringT text;
        text.assignNarrow("old");
        formatGradeBySetting(c.ratio, text);
        EXPECT_EQ(bytes(text), c.text) << c.status300 << " " << c.ratio;
    }
}

TEST_F(ValueFormatTest, TheWidgetGetsTheTextRightAlignedAndCutToItsWidth)
{
    passThrough();
    status(41, 0);
    status(51, 3);
    double d = 12.5;
    DistanceAdgC distance(1, &d, nullptr, 0, 0.0);
    EXPECT_EQ(bytes(*distance.getDisplayText()), "") << "no widget: width 0";
    struct CaseT
    {
        std::int16_t width;
        const char* text;
    };
    const CaseT cases[] = {
        {12, "    12.500 m"}, {10, "  12.500 m"}, {6, "  12.5"}, {16, "        12.500 m"},
        // Widths above 16 are shown as 16.
        {20, "        12.500 m"},
    };
    for (const CaseT& c : cases)
    {
        DistanceWdgC widget(c.width);
        distance.attachWidget(1, &widget);
        EXPECT_EQ(bytes(*distance.getDisplayText()), c.text) << c.width;
        distance.attachWidget(1, nullptr);
    }
    // Coordinates and grades use their own width.
    CoordinateAdgC coordinate(2, &d, nullptr, 0, 0.0);
    EXPECT_EQ(bytes(*coordinate.getDisplayText()), "         12.500 m");
    double g = 0.05;
    status(300, 1);
    GradeAdgC grade(3, &g, nullptr, true);
    EXPECT_EQ(bytes(*grade.getDisplayText()), "           5.0000 %");
}

TEST_F(ValueFormatTest, ASettingsChangeShowsAtTheNextDraw)
{
    status(40, 0);
    status(41, 0);
    status(50, 4);
    status(55, 1);
    status(51, 3);
    double hz = PI;
    double d = 0.3048;
    AngleAdgC angle(1, &hz, nullptr, 21);
    DistanceAdgC distance(2, &d, nullptr, 0, 0.0);
    AngleWdgC angleWidget(12);
    DistanceWdgC distanceWidget(12);
    angle.attachWidget(1, &angleWidget);
    distance.attachWidget(1, &distanceWidget);
    EXPECT_EQ(bytes(*angle.getDisplayText()), "  200.0000 g");
    EXPECT_EQ(bytes(*distance.getDisplayText()), "     0.305 m");
    status(40, 1);
    status(41, 1);
    status(51, 4);
    EXPECT_EQ(bytes(*angle.getDisplayText()), "   180.0000\xB0");
    EXPECT_EQ(bytes(*distance.getDisplayText()), "    1.0000ft");
    // Status 171: a counter-clockwise horizontal angle is shown turned.
    status(171, 1);
    hz = PI / 2;
    AngleAdgC ccw(3, &hz, nullptr, 21);
    ccw.attachWidget(1, &angleWidget);
    EXPECT_EQ(bytes(*ccw.getDisplayText()), "   270.0000\xB0");
    angle.attachWidget(0, nullptr);
    distance.attachWidget(0, nullptr);
    ccw.attachWidget(0, nullptr);
}
