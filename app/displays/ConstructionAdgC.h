#pragma once
#include "app/displays/GraphicAdgC.h"

// The construction view's field (kind 67): pointers to the dialog's line
// distance and offset of the measured point and of the station (metres, not
// owned; a null pointer reads as no value).
class ConstructionAdgC : public GraphicAdgC
{
public:
    static constexpr std::int32_t KIND = 67;

    ConstructionAdgC(std::int16_t id, const double* pointLine, const double* pointOffset, const double* stationLine,
                     const double* stationOffset);
    ~ConstructionAdgC() override;

    const double* getPointLine() const { return m_pointLine; }
    const double* getPointOffset() const { return m_pointOffset; }
    const double* getStationLine() const { return m_stationLine; }
    const double* getStationOffset() const { return m_stationOffset; }

private:
    const double* m_pointLine;
    const double* m_pointOffset;
    const double* m_stationLine;
    const double* m_stationOffset;
};
