#pragma once
#include "app/services/TableMsgBoxC.h"

// A calibration box that sounds the alarm (its table row) and leaves its
// class name as a trace of category "QELM_CAL" when it is built; its answer
// is not used.
class CalAlarmBoxC : public TableMsgBoxC
{
public:
    CalAlarmBoxC(std::int16_t boxId, const char* className);
    ~CalAlarmBoxC() override;
};
