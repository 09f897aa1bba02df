/*
 * Keeps the two angles, the distance and the name of one pointing, with INVALID_DOUBLE standing
 * for a missing value. A new record and a reset one are alike: no values and a zeroed name.
 */
#include "app/programs/height/OCNAngMeasDataC.h"

#include <cstring>

#include "platform/CoreTypes.h"

OCNAngMeasDataC::OCNAngMeasDataC()
    : m_hz(INVALID_DOUBLE), m_v(INVALID_DOUBLE), m_horizontalDistance(INVALID_DOUBLE), m_name{}
{}

OCNAngMeasDataC::OCNAngMeasDataC(double hz, double v, double horizontalDistance)
    : m_hz(hz), m_v(v), m_horizontalDistance(horizontalDistance), m_name{}
{}

// The name is copied as all 18 bytes, so it needs no terminating zero.
OCNAngMeasDataC::OCNAngMeasDataC(const OCNAngMeasDataC& other)
    : m_hz(other.m_hz), m_v(other.m_v), m_horizontalDistance(other.m_horizontalDistance)
{
    std::memcpy(m_name, other.m_name, NAME_SIZE);
}

OCNAngMeasDataC& OCNAngMeasDataC::operator=(const OCNAngMeasDataC& other)
{
    // Assigning a record to itself is skipped, since memcpy must not work on overlapping memory.
    if (this != &other)
    {
        std::memcpy(m_name, other.m_name, NAME_SIZE);
        m_hz = other.m_hz;
        m_v = other.m_v;
        m_horizontalDistance = other.m_horizontalDistance;
    }
    return *this;
}

OCNAngMeasDataC::~OCNAngMeasDataC() = default;

void OCNAngMeasDataC::reset()
{
    std::memset(m_name, 0, NAME_SIZE);
    m_hz = INVALID_DOUBLE;
    m_v = INVALID_DOUBLE;
    m_horizontalDistance = INVALID_DOUBLE;
}

bool OCNAngMeasDataC::isValid() const
{
    // One missing value is enough for false.
    return isValidDouble(m_hz) && isValidDouble(m_v) && isValidDouble(m_horizontalDistance);
}
