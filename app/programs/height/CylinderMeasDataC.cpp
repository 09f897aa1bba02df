/*
 * Holds the readings of one cylinder measurement as plain values that are filled in from outside,
 * copied as a whole and checked for completeness in one call. A missing reading is marked by
 * INVALID_DOUBLE, so a record fresh from the constructor or reset() is not valid until all six
 * values are set.
 */
#include "app/programs/height/CylinderMeasDataC.h"

#include <cstring>

#include "platform/CoreTypes.h"

CylinderMeasDataC::CylinderMeasDataC()
    : m_centreHz(INVALID_DOUBLE), m_leftHz(INVALID_DOUBLE), m_rightHz(INVALID_DOUBLE), m_v(INVALID_DOUBLE),
      m_slopeDistance(INVALID_DOUBLE), m_addedDistance(INVALID_DOUBLE), m_name{}
{}

CylinderMeasDataC::CylinderMeasDataC(const CylinderMeasDataC& other)
    : m_centreHz(other.m_centreHz), m_leftHz(other.m_leftHz), m_rightHz(other.m_rightHz), m_v(other.m_v),
      m_slopeDistance(other.m_slopeDistance), m_addedDistance(other.m_addedDistance)
{
    std::memcpy(m_name, other.m_name, NAME_SIZE);
}

CylinderMeasDataC& CylinderMeasDataC::operator=(const CylinderMeasDataC& other)
{
    // memcpy must not be given overlapping ranges, so self-assignment is skipped.
    if (this != &other)
    {
        std::memcpy(m_name, other.m_name, NAME_SIZE);
        m_centreHz = other.m_centreHz;
        m_leftHz = other.m_leftHz;
        m_rightHz = other.m_rightHz;
        m_v = other.m_v;
        m_slopeDistance = other.m_slopeDistance;
        m_addedDistance = other.m_addedDistance;
    }
    return *this;
}

CylinderMeasDataC::~CylinderMeasDataC() = default;

void CylinderMeasDataC::reset()
{
    // Clears the name alone; the object has virtual methods, so it cannot be zeroed as a whole.
    std::memset(m_name, 0, NAME_SIZE);
    m_centreHz = INVALID_DOUBLE;
    m_leftHz = INVALID_DOUBLE;
    m_rightHz = INVALID_DOUBLE;
    m_v = INVALID_DOUBLE;
    m_slopeDistance = INVALID_DOUBLE;
    m_addedDistance = INVALID_DOUBLE;
}

bool CylinderMeasDataC::isValid() const
{
    return isValidDouble(m_centreHz) && isValidDouble(m_leftHz) && isValidDouble(m_rightHz) && isValidDouble(m_v) &&
           isValidDouble(m_slopeDistance) && isValidDouble(m_addedDistance);
}
