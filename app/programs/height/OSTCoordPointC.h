#pragma once
#include <cstdint>

// A point of the cylinder offset: an 18-byte 8-bit name, easting, northing,
// height and a fourth value, the instrument height when the point is the
// station (the centre leaves it missing). A missing value is INVALID_DOUBLE.
class OSTCoordPointC
{
public:
    static constexpr std::uint32_t NAME_SIZE = 18;

    OSTCoordPointC();
    OSTCoordPointC(double easting, double northing, double height, double instrumentHeight);
    OSTCoordPointC(const OSTCoordPointC& other);
    OSTCoordPointC& operator=(const OSTCoordPointC& other);
    virtual ~OSTCoordPointC();

    virtual void reset();

    const char* getName() const { return m_name; }
    double getEasting() const { return m_easting; }
    double getNorthing() const { return m_northing; }
    double getHeight() const { return m_height; }
    double getInstrumentHeight() const { return m_instrumentHeight; }
    void setEasting(double value) { m_easting = value; }
    void setNorthing(double value) { m_northing = value; }
    void setHeight(double value) { m_height = value; }
    void setInstrumentHeight(double value) { m_instrumentHeight = value; }

private:
    char m_name[NAME_SIZE];
    double m_easting;
    double m_northing;
    double m_height;
    double m_instrumentHeight;
};
