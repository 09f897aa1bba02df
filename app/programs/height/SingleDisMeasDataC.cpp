/*
 * Keeps the six input numbers of a single-distance offset and a name, with INVALID_DOUBLE marking
 * each number that is not yet set.
 */
#include "app/programs/height/SingleDisMeasDataC.h"

#include <cstring>

#include "platform/CoreTypes.h"

SingleDisMeasDataC::SingleDisMeasDataC()
    : m_hz(INVALID_DOUBLE), m_v(INVALID_DOUBLE), m_easting(INVALID_DOUBLE), m_northing(INVALID_DOUBLE),
      m_offsetAngle(INVALID_DOUBLE), m_offsetDistance(INVALID_DOUBLE), m_name{}
{}

SingleDisMeasDataC::SingleDisMeasDataC(const SingleDisMeasDataC& other) = default;

SingleDisMeasDataC& SingleDisMeasDataC::operator=(const SingleDisMeasDataC& other) = default;

SingleDisMeasDataC::~SingleDisMeasDataC() = default;

// Returns the record to the state the constructor leaves, the name bytes included.
void SingleDisMeasDataC::reset()
{
    std::memset(m_name, 0, NAME_SIZE);
    m_hz = INVALID_DOUBLE;
    m_v = INVALID_DOUBLE;
    m_easting = INVALID_DOUBLE;
    m_northing = INVALID_DOUBLE;
    m_offsetAngle = INVALID_DOUBLE;
    m_offsetDistance = INVALID_DOUBLE;
}

bool SingleDisMeasDataC::isValid() const
{
    // One unset number makes the whole record invalid; the name has no say.
    return isValidDouble(m_hz) && isValidDouble(m_v) && isValidDouble(m_easting) && isValidDouble(m_northing) &&
           isValidDouble(m_offsetAngle) && isValidDouble(m_offsetDistance);
}
