/*
 * Models a vertical curve whose grade changes evenly with the chainage. Either setter brings the
 * curve to the same state: both end points, the parameter and the two end grades, kept as angles.
 * The grade getters turn the angles back into grades, and pointAt gets its height from these, not
 * from the parameter. Only the profile is served; plan requests fail.
 */
#include "app/programs/roads/alignment/ParabolaC.h"

#include "app/services/GmpGeometry.h"

namespace
{
constexpr double PARABOLA_MIN_CHAINAGE_LENGTH = 0.00001;

// A missing angle must stay INVALID_DOUBLE; its tangent would look like a real grade.
double parabolaGradeOf(double angle)
{
    return isRoadNumber(angle) ? roadNumberOrInvalid(std::tan(angle)) : INVALID_DOUBLE;
}
} // namespace

ParabolaC::ParabolaC()
{
    m_kind = SEGMENT_PARABOLA;
}

int ParabolaC::setFromPoints(const GmpPointC& start, const GmpPointC& end, double parameter)
{
    if (!hasPlanCoordinates(start) || !hasPlanCoordinates(end))
        return 0;
    if (arePointsEqual(start.getX(), start.getY(), end.getX(), end.getY(), nullptr))
        return 0;
    const double l = end.getX() - start.getX();
    if (!isRoadNumber(l) || std::fabs(l) < PARABOLA_MIN_CHAINAGE_LENGTH)
        return 0;
    // INVALID_DOUBLE is the infinite parameter of a straight grade; zero
    // would divide into grades of about 1e16, NaN and the infinities are no
    // parameter at all.
    if (parameter == 0.0 || std::isnan(parameter) || std::isinf(parameter))
        return 0;
    const double dh = end.getY() - start.getY();
    const double bend = isValidDouble(parameter) ? l * l / (2.0 * parameter) : 0.0;
    // The height gained is g1 * l + l * l / (2 * K), solved here for g1. With l = 100, dh = 1 and
    // K = 2000: bend = 2.5, g1 = -0.015 and g2 = -0.015 + 0.05 = 0.035.
    const double g1 = (dh - bend) / l;
    const double g2 = isValidDouble(parameter) ? g1 + l / parameter : g1;
    if (!isRoadNumber(g1) || !isRoadNumber(g2))
        return 0;
    m_startAngle = std::atan(g1);
    m_endAngle = std::atan(g2);
    m_parameter = parameter;
    storePoints(start, end);
    return 1;
}

int ParabolaC::setFromGrades(const GmpPointC& start, double grade1, double grade2, double length)
{
    if (!hasPlanCoordinates(start) || !isRoadNumber(grade1) || !isRoadNumber(grade2) || !isRoadNumber(length))
        return 0;
    if (std::fabs(length) < PARABOLA_MIN_CHAINAGE_LENGTH)
        return 0;
    const double startAngle = std::atan(grade1);
    const double endAngle = std::atan(grade2);
    // The grades go through the angles and back so that the end height fits exactly what the
    // getters will return.
    const double g1 = std::tan(startAngle);
    const double g2 = std::tan(endAngle);
    const double endX = start.getX() + length;
    // The reverse of setFromPoints: grades -0.015 and 0.035 over 100 give -1.5 + 2.5 = 1 of
    // height, and the parameter becomes 100 / 0.05 = 2000.
    const double endY = start.getY() + g1 * length + length * length * (g2 - g1) / (2.0 * length);
    if (!isRoadNumber(endX) || !isRoadNumber(endY))
        return 0;
    // Equal grades: a straight grade, whose parameter is infinite.
    m_parameter = g2 != g1 ? roadNumberOrInvalid(length / (g2 - g1)) : INVALID_DOUBLE;
    m_startAngle = startAngle;
    m_endAngle = endAngle;
    m_startPoint.setName(start.getName());
    m_startPoint.setX(start.getX());
    m_startPoint.setY(start.getY());
    // The end point is computed, so there is no caller's name to copy and it gets a fixed one.
    FixStringT name;
    name.assignNarrow("xxx");
    m_endPoint.setName(name);
    m_endPoint.setX(endX);
    m_endPoint.setY(endY);
    return 1;
}

double ParabolaC::getStartGrade() const
{
    return parabolaGradeOf(m_startAngle);
}

double ParabolaC::getEndGrade() const
{
    return parabolaGradeOf(m_endAngle);
}

double ParabolaC::chainageLength() const
{
    return roadNumberOrInvalid(std::fabs(m_endPoint.getX() - m_startPoint.getX()));
}

int ParabolaC::pointAt(double s, double offset, GmpPointC* out, PathKind mode)
{
    if (mode != PATH_VERTICAL)
        return 1;
    const double g1 = getStartGrade();
    const double g2 = getEndGrade();
    // The length keeps its sign here, unlike in chainageLength, because the setters also accept an
    // end point at a lower chainage.
    const double l = m_endPoint.getX() - m_startPoint.getX();
    if (!isRoadNumber(s) || !isRoadNumber(offset) || !isRoadNumber(g1) || !isRoadNumber(g2) ||
        !hasPlanCoordinates(m_startPoint) || !isRoadNumber(l) || l == 0.0)
        return 1;
    const double x = m_startPoint.getX() + s;
    const double y = parabolaHeight(s, g1, g2, l, m_startPoint.getY(), nullptr) + offset;
    if (!isRoadNumber(x) || !isRoadNumber(y))
        return 1;
    if (out != nullptr)
    {
        out->setX(x);
        out->setY(y);
    }
    return 0;
}

int ParabolaC::projectPoint(const GmpPointC&, PathKind, GmpPointC*, double*, double*, double*)
{
    // Fails in either mode and leaves the caller's outputs as they were.
    return RESULT_FAILED;
}
