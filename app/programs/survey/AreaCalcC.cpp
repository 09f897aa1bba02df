/*
 * Keeps the boundary points and derives area, perimeter and volume from them, in plan and on the
 * reference plane. Changes to the point list only drop a flag; the getters call update(), which
 * recomputes both sets of results at once. Areas are summed from triangles that all share the
 * first point, so signed parts cancel where the boundary is concave. Volumes are not stored but
 * multiplied out at each call, which is why a new height difference needs no invalidation.
 */
#include "app/programs/survey/AreaCalcC.h"

#include <cmath>

#include "platform/CoreTypes.h"

AreaCalcC::AreaCalcC()
    : m_upToDate(1), m_count(0), m_area(INVALID_DOUBLE), m_perimeter(INVALID_DOUBLE),
      m_heightDifference(INVALID_DOUBLE), m_firstHeight(INVALID_DOUBLE), m_secondHeight(INVALID_DOUBLE),
      m_area3D(INVALID_DOUBLE), m_perimeter3D(INVALID_DOUBLE)
{}

bool AreaCalcC::addPoint(double east, double north, double height)
{
    if (m_count >= MAX_POINTS)
        return false;
    // CoordPointC takes north before east, the reverse of this method's parameters.
    m_points[m_count] = CoordPointC(north, east, height, 0);
    // An invalid point keeps the slot for the next one.
    if (!m_points[m_count].isValid())
        return false;
    m_upToDate = 0;
    ++m_count;
    return true;
}

bool AreaCalcC::removeLastPoint()
{
    if (m_count == 0)
        return false;
    --m_count;
    m_points[m_count] = CoordPointC();
    m_upToDate = 0;
    return true;
}

bool AreaCalcC::clear()
{
    if (m_count == 0)
        return false;
    m_upToDate = 0;
    m_count = 0;
    m_plane.reset();
    m_firstHeight = INVALID_DOUBLE;
    m_secondHeight = INVALID_DOUBLE;
    m_heightDifference = INVALID_DOUBLE;
    return true;
}

// Only this setter derives the difference, so the first height must be set before the second; a
// later change of the first has no effect until the second is set again. Heights 105 and 102 give
// 3. If either is invalid, the previous difference stays.
void AreaCalcC::setSecondHeight(double value)
{
    m_secondHeight = value;
    if (isValidDouble(m_secondHeight) && isValidDouble(m_firstHeight))
        m_heightDifference = m_firstHeight - m_secondHeight;
}

void AreaCalcC::update()
{
    if (m_upToDate != 0)
        return;
    m_upToDate = 1;
    compute3D();
    if (m_count < 3)
    {
        m_area = INVALID_DOUBLE;
        m_perimeter = INVALID_DOUBLE;
        return;
    }
    const CoordPointC& p0 = m_points[0];
    // The closing leg from the last point to the first starts the sum; the loop adds the others.
    m_perimeter = p0.distance(m_points[m_count - 1]);
    for (std::uint16_t i = 1; i < m_count; ++i)
        m_perimeter += m_points[i - 1].distance(m_points[i]);
    double area = 0.0;
    for (std::uint16_t i = 2; i < m_count; ++i)
    {
        const CoordPointC& a = m_points[i - 1];
        const CoordPointC& b = m_points[i];
        // Half the cross product of the two sides from p0. For (east, north) points (0,0), (0,10),
        // (10,10), (10,0), clockwise, the triangles give 50 and 50, so 100; the reverse order
        // gives -100.
        area += 0.5 * ((b.getEast() - p0.getEast()) * (a.getNorth() - p0.getNorth()) -
                       (a.getEast() - p0.getEast()) * (b.getNorth() - p0.getNorth()));
    }
    m_area = area;
}

void AreaCalcC::compute3D()
{
    if (m_count < 3 || !m_plane.isValid())
    {
        m_area3D = INVALID_DOUBLE;
        m_perimeter3D = INVALID_DOUBLE;
        return;
    }
    const CoordPointC& p0 = m_points[0];
    const double h0 = m_plane.heightAt(p0);
    double area = 0.0;
    double perimeter = m_plane.distance3D(p0, m_points[m_count - 1]);
    for (std::uint16_t i = 1; i < m_count; ++i)
    {
        perimeter += m_plane.distance3D(m_points[i], m_points[i - 1]);
        if (i < 2)
            continue;
        const CoordPointC& a = m_points[i - 1];
        const CoordPointC& b = m_points[i];
        const double uE = a.getEast() - p0.getEast();
        const double uN = a.getNorth() - p0.getNorth();
        // Point heights are replaced by the plane's height at the same plan position, so the
        // triangles lie in the plane whatever the points' own heights are.
        const double uH = m_plane.heightAt(a) - h0;
        const double vE = b.getEast() - p0.getEast();
        const double vN = b.getNorth() - p0.getNorth();
        const double vH = m_plane.heightAt(b) - h0;
        const double cE = uN * vH - uH * vN;
        const double cN = uH * vE - uE * vH;
        const double cH = uE * vN - uN * vE;
        const double t = 0.5 * std::sqrt(cE * cE + cN * cN + cH * cH);
        // The triangle's turn in plan (the sign of cH) decides, as in the
        // plan area: cE + cN + cH is 0 on a plane whose gradients sum to 1.
        area += cH > 0.0 ? t : -t;
    }
    // cH has the opposite sign to the plan term, so a clockwise boundary sums to a negative value
    // here. The 10 by 10 square on a plane rising 1 per 1 east gives twice -70.71, stored as
    // 141.42.
    m_area3D = std::fabs(area);
    m_perimeter3D = perimeter;
}

double AreaCalcC::getArea()
{
    update();
    return m_area;
}

double AreaCalcC::getPerimeter()
{
    update();
    return m_perimeter;
}

double AreaCalcC::getArea3D()
{
    update();
    return m_area3D;
}

double AreaCalcC::getPerimeter3D()
{
    update();
    return m_perimeter3D;
}

double AreaCalcC::getVolume()
{
    update();
    if (m_count <= 2 || !isValidDouble(m_heightDifference) || !isValidDouble(m_area))
        return INVALID_DOUBLE;
    // Both factors can be negative, the area for a counter-clockwise boundary and the difference
    // when the second height is larger. A difference of 3 and an area of -100 give 300.
    return std::fabs(m_heightDifference * m_area);
}

double AreaCalcC::getVolume3D()
{
    update();
    if (m_count <= 2 || !isValidDouble(m_heightDifference) || !m_plane.isValid() || !isValidDouble(m_area3D))
        return INVALID_DOUBLE;
    return std::fabs(m_heightDifference * m_area3D);
}
