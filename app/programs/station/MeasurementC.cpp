/*
 * Takes a snapshot of instrument values into plain fields, so that the getters answer from memory
 * until the next read(). One helper performs each fetch and turns a failed one into
 * INVALID_DOUBLE, so a value from an earlier read never survives a failure.
 */
#include "app/programs/station/MeasurementC.h"

#include "app/framework/DevFacade.h"
#include "app/services/MeasuredValues.h"
#include "platform/CoreTypes.h"

namespace
{
double measurementRead(unsigned short id, VALUE_RELATION relation, bool retry)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    const short rc = retry ? getSysValueRetry(id, relation, display, value) : devGetSysValue(id, relation, display, value);
    return rc == 0 ? value : INVALID_DOUBLE;
}
}  // namespace

MeasurementC::MeasurementC()
    : m_hz(INVALID_DOUBLE), m_v(INVALID_DOUBLE), m_measuredV(INVALID_DOUBLE), m_slopeDistance(INVALID_DOUBLE),
      m_horizontalDistance(INVALID_DOUBLE), m_heightDifference(INVALID_DOUBLE), m_reflectorHeight(INVALID_DOUBLE)
{}

MeasurementC::~MeasurementC() = default;

bool MeasurementC::read()
{
    m_hz = measurementRead(21, VALUE_CURRENT, true);
    m_v = measurementRead(22, VALUE_CURRENT, true);
    // The id is the same as for the live angle above; the relation alone selects the angle kept
    // with the last distance measurement.
    m_measuredV = measurementRead(22, VALUE_LAST_MEASUREMENT, false);
    m_slopeDistance = measurementRead(31, VALUE_LAST_MEASUREMENT, false);
    m_horizontalDistance = measurementRead(32, VALUE_LAST_MEASUREMENT, false);
    m_heightDifference = measurementRead(33, VALUE_LAST_MEASUREMENT, false);
    m_reflectorHeight = measurementRead(87, VALUE_LAST_MEASUREMENT, false);
    return m_hz != INVALID_DOUBLE && m_v != INVALID_DOUBLE && m_reflectorHeight != INVALID_DOUBLE;
}
