#pragma once
#include <cstdint>

#include "app/displays/GraphicAdgC.h"

// The spiral view's field (kind 66): pointers to the dialog's line distance
// and offset of the measured point and of the instrument and the element's
// length (metres; a null pointer reads as no value), the kinds of the
// element's start and end point (1 known, 2 measured), and the spiral kind
// (1 or 3 turning right, 2 or 4 turning left; 0 until the dialog sets it).
class SpiralGraphAdgC : public GraphicAdgC
{
public:
    static constexpr std::int32_t KIND = 66;

    SpiralGraphAdgC(std::int16_t id, const double* pointLine, const double* pointOffset, const double* stationLine,
                    const double* stationOffset, const double* elementLength, const std::int32_t* startKind,
                    const std::int32_t* endKind);
    ~SpiralGraphAdgC() override;

    const double* getPointLine() const { return m_pointLine; }
    const double* getPointOffset() const { return m_pointOffset; }
    const double* getStationLine() const { return m_stationLine; }
    const double* getStationOffset() const { return m_stationOffset; }
    const double* getElementLength() const { return m_elementLength; }
    const std::int32_t* getStartKind() const { return m_startKind; }
    const std::int32_t* getEndKind() const { return m_endKind; }
    void setSpiralKind(std::int32_t kind) { m_spiralKind = kind; }
    std::int32_t getSpiralKind() const { return m_spiralKind; }

private:
    const double* m_pointLine;
    const double* m_pointOffset;
    const double* m_stationLine;
    const double* m_stationOffset;
    const double* m_elementLength;
    const std::int32_t* m_startKind;
    const std::int32_t* m_endKind;
    std::int32_t m_spiralKind;
};
