#pragma once
#include <cstdint>

#include "app/programs/RecordCoordViewDlgC.h"

// The stored coordinates of the point a measuring dialog shows (fields
// 5801 to 5809); the date and time stay empty.
class RliCoordViewDlgC : public RecordCoordViewDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 5800;
    static constexpr std::int16_t CLOSE_SOFTKEY = 5809;

    RliCoordViewDlgC(const FixStringT& expectedId, const FSRecordRefT& ref, bool read)
        : RecordCoordViewDlgC(DIALOG_ID, expectedId, ref, read, false)
    {
    }
};
