/*
 * Holds a point as a fixed-size name and four numbers that can be copied and cleared together. A
 * new point and a reset one are alike: a zeroed name and INVALID_DOUBLE in the four numbers.
 */
#include "app/programs/height/OSTCoordPointC.h"

#include <cstring>

#include "platform/CoreTypes.h"

OSTCoordPointC::OSTCoordPointC()
    : m_name{}, m_easting(INVALID_DOUBLE), m_northing(INVALID_DOUBLE), m_height(INVALID_DOUBLE),
      m_instrumentHeight(INVALID_DOUBLE)
{}

// The values are taken unchecked, so a caller may pass INVALID_DOUBLE for a missing one. The name
// stays empty.
OSTCoordPointC::OSTCoordPointC(double easting, double northing, double height, double instrumentHeight)
    : m_name{}, m_easting(easting), m_northing(northing), m_height(height), m_instrumentHeight(instrumentHeight)
{}

OSTCoordPointC::OSTCoordPointC(const OSTCoordPointC& other)
    : m_easting(other.m_easting), m_northing(other.m_northing), m_height(other.m_height),
      m_instrumentHeight(other.m_instrumentHeight)
{
    // An array member cannot be initialised from another array in the list above, so the name is
    // copied here.
    std::memcpy(m_name, other.m_name, NAME_SIZE);
}

OSTCoordPointC& OSTCoordPointC::operator=(const OSTCoordPointC& other)
{
    if (this != &other)
    {
        std::memcpy(m_name, other.m_name, NAME_SIZE);
        m_easting = other.m_easting;
        m_northing = other.m_northing;
        m_height = other.m_height;
        m_instrumentHeight = other.m_instrumentHeight;
    }
    return *this;
}

OSTCoordPointC::~OSTCoordPointC() = default;

void OSTCoordPointC::reset()
{
    // Clears the whole name, not just its first byte, because copies take all 18 bytes.
    std::memset(m_name, 0, NAME_SIZE);
    m_easting = INVALID_DOUBLE;
    m_northing = INVALID_DOUBLE;
    m_height = INVALID_DOUBLE;
    m_instrumentHeight = INVALID_DOUBLE;
}
