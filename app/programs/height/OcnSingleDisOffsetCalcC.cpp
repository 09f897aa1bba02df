#include "app/programs/height/OcnSingleDisOffsetCalcC.h"

#include <cmath>

void OcnSingleDisOffsetCalcC::reset()
{
    m_input.reset();
    m_result.reset();
}

bool OcnSingleDisOffsetCalcC::setMeasurement(const SingleDisMeasDataC& input)
{
    m_input = input;
    return m_input.isValid();
}

bool OcnSingleDisOffsetCalcC::compute()
{
    if (!m_input.isValid())
        return isResultValid();
    // Face I looks away from P's back direction, face II along it.
    double azimuth = m_input.m_offsetAngle + m_input.m_hz;
    if (m_input.m_v <= PI_WRITTEN)
        azimuth += PI_WRITTEN;
    // One fold only, and only strictly outside [0, 2 pi].
    if (azimuth > TWO_PI_WRITTEN)
        azimuth -= TWO_PI_WRITTEN;
    else if (azimuth < 0.0)
        azimuth += TWO_PI_WRITTEN;
    m_result.setNorthing(m_input.m_northing + m_input.m_offsetDistance * std::cos(azimuth));
    m_result.setEasting(m_input.m_easting + m_input.m_offsetDistance * std::sin(azimuth));
    return isResultValid();
}
