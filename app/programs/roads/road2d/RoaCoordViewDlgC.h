#pragma once
#include <cstdint>

#include "app/programs/RecordCoordViewDlgC.h"

// Road 2D, dialog 16340: the coordinates of the located point as the job
// holds them (easting, northing, height, the record's date and time and
// where its coordinates come from); empty when the record found last is
// another point or none. ESC, ENTER and its softkey close it.
class RoaCoordViewDlgC : public RecordCoordViewDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 16340;
    static constexpr std::int16_t POINT_ID = 16341;
    static constexpr std::int16_t SOURCE = 16342;
    static constexpr std::int16_t EAST = 16343;
    static constexpr std::int16_t NORTH = 16344;
    static constexpr std::int16_t HEIGHT = 16345;
    static constexpr std::int16_t DATE = 16346;
    static constexpr std::int16_t TIME = 16347;
    static constexpr std::int16_t SOFTKEY_BAR = 16348;
    static constexpr std::int16_t BACK_SOFTKEY = 16349;

    RoaCoordViewDlgC(const FixStringT& pointId, const FSRecordRefT& record, bool read)
        : RecordCoordViewDlgC(DIALOG_ID, pointId, record, read, true)
    {
    }
};
