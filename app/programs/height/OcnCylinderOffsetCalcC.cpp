/*
 * Keeps a measurement, a station and the computed centre together and leaves the arithmetic to
 * CylinderOffsetCalcC; both setters copy their input first and then report whether it is usable.
 */
#include "app/programs/height/OcnCylinderOffsetCalcC.h"

#include "app/programs/height/CylinderOffsetCalcC.h"
#include "platform/CoreTypes.h"

OcnCylinderOffsetCalcC::OcnCylinderOffsetCalcC() : m_radius(INVALID_DOUBLE)
{}

void OcnCylinderOffsetCalcC::reset()
{
    m_input.reset();
    m_station.reset();
    m_result.reset();
}

bool OcnCylinderOffsetCalcC::setMeasurement(const ChineseCylinderMeasDataC& input)
{
    m_input = input;
    return m_input.isValid();
}

bool OcnCylinderOffsetCalcC::setStation(const ChineseOSTCoordPointC& station)
{
    m_station = station;
    return m_station.isPlanValid();
}

bool OcnCylinderOffsetCalcC::compute()
{
    m_result.reset();
    // The radius goes through a local copy, so a failed computation leaves m_radius as it was.
    double radius = m_radius;
    if (CylinderOffsetCalcC::centreFromReadings(m_input, m_station, m_result, radius))
        m_radius = radius;
    return isResultValid();
}
