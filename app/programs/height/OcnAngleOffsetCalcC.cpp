/*
 * Computes a target's coordinates from a station, the distance of one pointing and the direction
 * of another. The inputs may be set in either order before compute(), and the result stays until a
 * later compute() or reset() changes it. Angles are in radians.
 */
#include "app/programs/height/OcnAngleOffsetCalcC.h"

#include <cmath>

#include "platform/CoreTypes.h"

void OcnAngleOffsetCalcC::reset()
{
    m_station.reset();
    m_measurements[0].reset();
    m_measurements[1].reset();
    m_result.reset();
}

bool OcnAngleOffsetCalcC::setStation(const ChineseOSTCoordPointC& station)
{
    // Stored even when incomplete; compute() checks the plan position again.
    m_station = station;
    return m_station.isPlanValid();
}

bool OcnAngleOffsetCalcC::setMeasurement(int index, const OCNAngMeasDataC& measurement)
{
    if (index == 0 || index == 1)
        m_measurements[index] = measurement;
    return m_measurements[0].isValid();
}

bool OcnAngleOffsetCalcC::compute()
{
    // A pointing whose angles could not be read must not move the target.
    if (!m_measurements[0].isValid() || !m_measurements[1].isValid() || !m_station.isPlanValid())
        return isResultValid();
    // Measurement 0 gives only the distance; both angles come from measurement 1.
    const double d = m_measurements[0].m_horizontalDistance;
    const double v = m_measurements[1].m_v;
    double azimuth = m_measurements[1].m_hz;
    double slope = 0.0;
    if (v <= PI_WRITTEN)
    {
        slope = std::tan(HALF_PI_WRITTEN - v);
    }
    else
    {
        // A zenith angle above pi is a second-face reading, so the direction is turned by half a
        // circle and kept from going negative: 1.0 becomes -2.14 and then 4.14.
        azimuth -= PI_WRITTEN;
        if (azimuth < 0.0)
            azimuth += TWO_PI_WRITTEN;
        slope = std::tan(v - THREE_HALF_PI_WRITTEN);
    }
    // The azimuth counts from north towards east: at a quarter circle, d = 20 adds 20 to the
    // easting and nothing to the northing.
    m_result.setNorthing(m_station.getNorthing() + d * std::cos(azimuth));
    m_result.setEasting(m_station.getEasting() + d * std::sin(azimuth));
    // With station height 100, instrument height 1.5, d = 20 and slope 0.1 the height is 103.5.
    m_result.setHeight(isValidDouble(m_station.getHeight()) && isValidDouble(m_station.getInstrumentHeight())
                           ? m_station.getHeight() + m_station.getInstrumentHeight() + d * slope
                           : INVALID_DOUBLE);
    return isResultValid();
}
