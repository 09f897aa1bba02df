#pragma once
#include <cstdint>

// One cylinder offset measurement: the Hz of the distance measurement (the
// centre direction), the two tangent directions, its zenith angle, the slope
// distance to the front and the distance the operator adds to the front's
// horizontal distance. The 18-byte name is kept for the record layout; the
// cylinder offset never fills it.
class CylinderMeasDataC
{
public:
    static constexpr std::uint32_t NAME_SIZE = 18;

    CylinderMeasDataC();
    CylinderMeasDataC(const CylinderMeasDataC& other);
    CylinderMeasDataC& operator=(const CylinderMeasDataC& other);
    virtual ~CylinderMeasDataC();

    virtual void reset();
    // None of the six values is missing.
    bool isValid() const;

    double m_centreHz;
    double m_leftHz;
    double m_rightHz;
    double m_v;
    double m_slopeDistance;
    double m_addedDistance;

private:
    char m_name[NAME_SIZE];
};
