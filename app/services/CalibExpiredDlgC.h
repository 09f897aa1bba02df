#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// The reminders that a calibration is due: the box of the given id shows
// the calibration interval of status 189 (1 to 5) as its text, nothing for
// any other value.
class CalibExpiredDlgC : public TableMsgBoxC
{
public:
    explicit CalibExpiredDlgC(std::int16_t boxId);
    ~CalibExpiredDlgC() override;
};
