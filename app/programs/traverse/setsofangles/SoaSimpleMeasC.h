#pragma once
#include <cstdint>

// One reading of the pointing being measured: its position, cycle and face,
// Hz, V and slope distance, and whether it holds a measurement.
class SoaSimpleMeasC
{
public:
    SoaSimpleMeasC() { clear(); }
    virtual void clear();

    std::int16_t m_position;
    std::int32_t m_cycle;
    std::int16_t m_face;
    double m_hz;
    double m_v;
    double m_slopeDistance;
    std::uint8_t m_valid;
};
