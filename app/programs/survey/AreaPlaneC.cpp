/*
 * Fits an inclined plane through three points and reads heights off it. addPoint fills the table,
 * and the third accepted point runs compute, which picks a reference point and derives one height
 * gradient per axis. heightAt and distance3D use those gradients only while m_valid is set. A full
 * table refuses more points until reset, and three points that span no usable plane still fill it,
 * so isValid tells whether the fit succeeded.
 */
#include "app/programs/survey/AreaPlaneC.h"

#include <cmath>

#include "platform/CoreTypes.h"

AreaPlaneC::AreaPlaneC()
    : m_count(0), m_reference(-1), m_valid(0), m_eastGradient(INVALID_DOUBLE), m_northGradient(INVALID_DOUBLE)
{}

bool AreaPlaneC::addPoint(double east, double north, double height)
{
    if (m_count >= POINTS)
        return false;
    // CoordPointC takes north before east, the reverse of this method's parameters.
    m_points[m_count] = CoordPointC(north, east, height, 0);
    if (!m_points[m_count].isValid3D())
        return false;
    ++m_count;
    if (m_count == POINTS)
        compute();
    return true;
}

void AreaPlaneC::reset()
{
    m_count = 0;
    m_valid = 0;
}

double AreaPlaneC::heightAt(const CoordPointC& point) const
{
    if (m_valid == 0 || m_reference < 0)
        return 0.0;
    const CoordPointC& ref = m_points[m_reference];
    return (point.getNorth() - ref.getNorth()) * m_northGradient +
           (point.getEast() - ref.getEast()) * m_eastGradient + ref.getHeight();
}

double AreaPlaneC::distance3D(const CoordPointC& first, const CoordPointC& second) const
{
    double d = first.distance(second);
    if (m_valid != 0)
    {
        const double dH = heightAt(first) - heightAt(second);
        d = std::sqrt(d * d + dH * dH);
    }
    return d;
}

void AreaPlaneC::compute()
{
    if (m_count != POINTS)
        return;
    for (const CoordPointC& p : m_points)
        if (!p.isValid3D())
            return;
    std::int16_t ref = 0;
    // The strict comparison keeps the earliest point when two share the least easting.
    for (std::int16_t i = 1; i < static_cast<std::int16_t>(POINTS); ++i)
        if (m_points[i].getEast() < m_points[ref].getEast())
            ref = i;
    m_reference = ref;
    const CoordPointC* others[2] = {nullptr, nullptr};
    int n = 0;
    for (std::int16_t i = 0; i < static_cast<std::int16_t>(POINTS); ++i)
        if (i != ref)
            others[n++] = &m_points[i];
    const CoordPointC& r = m_points[ref];
    const double uE = others[0]->getEast() - r.getEast();
    const double uN = others[0]->getNorth() - r.getNorth();
    const double uH = others[0]->getHeight() - r.getHeight();
    const double vE = others[1]->getEast() - r.getEast();
    const double vN = others[1]->getNorth() - r.getNorth();
    const double vH = others[1]->getHeight() - r.getHeight();
    // Points on one line in plan (thresholds in metres) span no plane.
    bool degenerate = false;
    // Each branch avoids dividing by a tiny uE. In the last one, u = (10, 10) and v = (20, 20.03)
    // give |1 * 20 - 20.03| = 0.03, below 0.05, so the points count as one line.
    if (std::fabs(uE) < 0.001)
        degenerate = std::fabs(vE) < 0.5;
    else if (std::fabs(uN) < 0.001)
        degenerate = std::fabs(vN) < 0.5;
    else
        degenerate = std::fabs((uN / uE) * vE - vN) < 0.05;
    if (degenerate)
        return;
    // Cross product of u and v, the plane's normal. With u = (10, 0, 1) and v = (0, 10, 0) it is
    // (-10, 0, 100), so the east gradient is 0.1: one metre up per ten metres east.
    const double nE = uN * vH - uH * vN;
    const double nN = uH * vE - uE * vH;
    const double nH = uE * vN - uN * vE;
    // A vertical plane has no height as a function of the plan position.
    if (std::fabs(nH) <= 0.00001)
        return;
    m_eastGradient = -nE / nH;
    m_northGradient = -nN / nH;
    m_valid = 1;
}
