#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 1920: the laser pointer cannot be switched (alarm beep, closes after 1.6 s).
class EsuLasrDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 1920;

    EsuLasrDlgC();
    ~EsuLasrDlgC() override;
};
