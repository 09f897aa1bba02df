#pragma once
#include <cstdint>

// One pointing of the angle offset: Hz, zenith angle and the horizontal
// distance (missing for the pointing at the target itself). The 18-byte name
// goes with the record and is never filled by the offsets program.
class OCNAngMeasDataC
{
public:
    static constexpr std::uint32_t NAME_SIZE = 18;

    OCNAngMeasDataC();
    OCNAngMeasDataC(double hz, double v, double horizontalDistance);
    OCNAngMeasDataC(const OCNAngMeasDataC& other);
    OCNAngMeasDataC& operator=(const OCNAngMeasDataC& other);
    virtual ~OCNAngMeasDataC();

    virtual void reset();
    // Hz, V and the distance all set.
    bool isValid() const;

    double getHz() const { return m_hz; }
    double getV() const { return m_v; }
    double getHorizontalDistance() const { return m_horizontalDistance; }

    double m_hz;
    double m_v;
    double m_horizontalDistance;

private:
    char m_name[NAME_SIZE];
};
