#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 8180: end the calibration? (1 ends it, 0 stays).
class CalTMDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 8180;

    CalTMDlgC();
    ~CalTMDlgC() override;
};
