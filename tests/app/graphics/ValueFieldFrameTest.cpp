// Value fields drawn in every display unit, valid and invalid, on one test
// dialog: the same fields are drawn again after each change of the unit
// settings, as the next redraw of a dialog shows it.
#include "WidgetTestSupport.h"
#include "app/adgets/AngleAdgC.h"
#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/GradeAdgC.h"
#include "app/graphics/DialogWdgC.h"
#include "devices/Units/UnitConversionC.h"
#include "devices/interface/DunvDoubles.h"
#include "platform/CoreTypes.h"

namespace
{
class ValueFieldFrameTest : public wtest::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        StatusPoolIC::install(&m_pool);
        UnitConversionIC::install(UnitConversionC::getInstance());
    }
    void TearDown() override
    {
        StatusPoolIC::install(nullptr);
        WidgetFixture::TearDown();
    }
    // Status 40 (stored angle unit) with its finest resolution, 41, 51,
    // 206 and 300.
    void units(short angle, short decimals, short step, short distance, short distDecimals, short vDisplay,
               short grade)
    {
        m_pool.put(40, angle);
        m_pool.put(50, decimals);
        m_pool.put(55, step);
        m_pool.put(41, distance);
        m_pool.put(51, distDecimals);
        m_pool.put(206, vDisplay);
        m_pool.put(300, grade);
    }

    doubles::CallLogC m_log;
    doubles::StatusPoolD m_pool{m_log};
};
} // namespace

TEST_F(ValueFieldFrameTest, EveryUnitValidAndInvalidBeforeAndAfterAChange)
{
    double hz = 1.2345;
    double v = 1.4;
    double dhz = -0.0123;
    double sd = 123.4567;
    double east = 5012345.678;
    double grade = 0.0525;
    double badHz = INVALID_DOUBLE;
    double badSd = 100000.5;
    double badEast = INVALID_DOUBLE;
    double steep = 100.0;
    AngleAdgC hzField(9801, &hz, nullptr, 21);
    AngleAdgC vField(9802, &v, nullptr, 22);
    AngleDifferenceAdgC dhzField(9803, &dhz, nullptr, 0);
    DistanceAdgC sdField(9804, &sd, nullptr, 0, 0.0);
    CoordinateAdgC eastField(9805, &east, nullptr, 0, 0.0);
    GradeAdgC gradeField(9806, &grade, nullptr, true);
    AngleAdgC badHzField(9807, &badHz, nullptr, 21);
    DistanceAdgC badSdField(9808, &badSd, nullptr, 0, 0.0);
    CoordinateAdgC badEastField(9809, &badEast, nullptr, 0, INVALID_DOUBLE);
    GradeAdgC steepField(9810, &steep, nullptr, true);

    units(0, 4, 1, 0, 3, 0, 1);
    DialogAdgC dialog(9800);
    DialogWdgC* tree = show(dialog);
    ASSERT_NE(tree, nullptr);
    // Gon, metres with three decimals, percent.
    expectFrame(tree, "w24_values_gon_m_percent");
    // Degrees, feet with four decimals, h:v.
    units(1, 3, 1, 1, 4, 0, 0);
    expectFrame(tree, "w24_values_deg_ft_hv");
    // Degrees-minutes-seconds to a tenth, feet-inches-sixteenths, v:h and
    // the vertical angle as a slope.
    units(2, 5, 1, 7, 3, 2, 2);
    expectFrame(tree, "w24_values_dms_ftin_vh_slope");
    // Mil, the second foot unit with four decimals.
    units(3, 2, 1, 2, 4, 0, 1);
    expectFrame(tree, "w24_values_mil_fi");
}
