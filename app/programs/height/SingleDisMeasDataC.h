#pragma once
#include <cstdint>

// The input of the single-distance offset: Hz and zenith angle of the
// pointing at the side point P, P's easting and northing, the signed offset
// angle and the offset distance. The 18-byte name goes with the record and
// is never filled by the offsets program.
class SingleDisMeasDataC
{
public:
    static constexpr std::uint32_t NAME_SIZE = 18;

    SingleDisMeasDataC();
    SingleDisMeasDataC(const SingleDisMeasDataC& other);
    SingleDisMeasDataC& operator=(const SingleDisMeasDataC& other);
    virtual ~SingleDisMeasDataC();

    virtual void reset();
    // All six values set.
    bool isValid() const;

    double getHz() const { return m_hz; }
    double getV() const { return m_v; }
    double getEasting() const { return m_easting; }
    double getNorthing() const { return m_northing; }
    double getOffsetAngle() const { return m_offsetAngle; }
    double getOffsetDistance() const { return m_offsetDistance; }

    double m_hz;
    double m_v;
    double m_easting;
    double m_northing;
    double m_offsetAngle;
    double m_offsetDistance;

private:
    char m_name[NAME_SIZE];
};
