#pragma once
#include <cstdint>

#include "app/displays/GraphicAdgC.h"

// The reference line view's field (kind 64): pointers to the dialog's line
// distance and offset of the measured point and of the instrument, the
// base-line length (metres; a null pointer reads as no value) and the kinds
// of the line's start and end point (1 known, 2 measured; none: no icons).
class RefLineGraphAdgC : public GraphicAdgC
{
public:
    static constexpr std::int32_t KIND = 64;

    RefLineGraphAdgC(std::int16_t id, const double* pointLine, const double* pointOffset, const double* stationLine,
                     const double* stationOffset, const double* lineLength, const std::int32_t* startKind,
                     const std::int32_t* endKind);
    ~RefLineGraphAdgC() override;

    const double* getPointLine() const { return m_pointLine; }
    const double* getPointOffset() const { return m_pointOffset; }
    const double* getStationLine() const { return m_stationLine; }
    const double* getStationOffset() const { return m_stationOffset; }
    const double* getLineLength() const { return m_lineLength; }
    const std::int32_t* getStartKind() const { return m_startKind; }
    const std::int32_t* getEndKind() const { return m_endKind; }

private:
    const double* m_pointLine;
    const double* m_pointOffset;
    const double* m_stationLine;
    const double* m_stationOffset;
    const double* m_lineLength;
    const std::int32_t* m_startKind;
    const std::int32_t* m_endKind;
};
