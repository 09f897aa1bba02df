/*
 * Finds a cylinder's centre and radius by plane geometry from one set of readings. The setters
 * copy in the readings and the station, computeCylinderCenter passes both to centreFromReadings,
 * and the getters hand out what it left. Both setters have to come first, since a missing reading
 * or plan coordinate leaves the centre incomplete.
 */
#include "app/programs/height/CylinderOffsetCalcC.h"

#include <cmath>

#include "platform/CoreTypes.h"

CylinderOffsetCalcC::CylinderOffsetCalcC() : m_radius(INVALID_DOUBLE), m_addedDistance(0.0)
{}

void CylinderOffsetCalcC::reset()
{
    m_measurement.reset();
    m_station.reset();
    m_centre.reset();
    m_radius = INVALID_DOUBLE;
}

bool CylinderOffsetCalcC::setMeasurement(const CylinderMeasDataC& measurement)
{
    m_measurement = measurement;
    return m_measurement.isValid();
}

bool CylinderOffsetCalcC::setStation(const OSTCoordPointC& station)
{
    m_station = station;
    return isValidDouble(m_station.getEasting()) && isValidDouble(m_station.getNorthing());
}

bool CylinderOffsetCalcC::computeCylinderCenter()
{
    m_centre.reset();
    m_radius = INVALID_DOUBLE;
    centreFromReadings(m_measurement, m_station, m_centre, m_radius);
    // The coordinates are tested instead of the call's result, because complete readings without a
    // station still give a radius.
    return isValidDouble(m_centre.getEasting()) && isValidDouble(m_centre.getNorthing());
}

bool CylinderOffsetCalcC::centreFromReadings(const CylinderMeasDataC& m, const OSTCoordPointC& station,
                                             OSTCoordPointC& centre, double& radiusOut)
{
    if (!m.isValid())
        return false;
    // Half the angle between the tangents, also across zero: left 6.2 and right 0.1 give (0.1 +
    // 6.283 - 6.2) / 2 = 0.092.
    const double alpha = m.m_rightHz > m.m_leftHz ? (m.m_rightHz - m.m_leftHz) * 0.5
                                                  : (m.m_rightHz + TWO_PI_WRITTEN - m.m_leftHz) * 0.5;
    double elevation = 0.0;
    double direction = m.m_centreHz;
    if (m.m_v <= PI_WRITTEN)
    {
        elevation = HALF_PI_WRITTEN - m.m_v;
    }
    else
    {
        // Face II: the telescope points the other way round.
        elevation = m.m_v - THREE_HALF_PI_WRITTEN;
        direction = m.m_centreHz - PI_WRITTEN;
        if (direction < 0.0)
            direction += TWO_PI_WRITTEN;
    }
    const double sinAlpha = std::sin(alpha);
    // Tangents half a turn apart would put the centre at infinity.
    if (1.0 - sinAlpha == 0.0)
        return false;
    const double front = m.m_slopeDistance * std::cos(elevation) + m.m_addedDistance;
    // Tangent and radius meet at a right angle, so sin(alpha) = radius / (front + radius), solved
    // here for the radius. A front of 9 with sin(alpha) 0.5 gives 9, and the centre lies 18 away.
    const double radius = front * sinAlpha / (1.0 - sinAlpha);
    const double toCentre = front + radius;
    radiusOut = radius;
    if (isValidDouble(station.getEasting()))
        centre.setEasting(toCentre * std::sin(direction) + station.getEasting());
    if (isValidDouble(station.getNorthing()))
        centre.setNorthing(toCentre * std::cos(direction) + station.getNorthing());
    // Without a station or instrument height the centre has no height.
    if (isValidDouble(station.getHeight()) && isValidDouble(station.getInstrumentHeight()))
        centre.setHeight(m.m_slopeDistance * std::sin(elevation) + station.getInstrumentHeight() +
                         station.getHeight());
    return true;
}
