#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 8540: the units of the remote set-out mode (ddd.mmss and
// metres) could not be set; the error beep, one button.
class RemoteSetoutUnitsFailDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8540;

    RemoteSetoutUnitsFailDlgC();
    ~RemoteSetoutUnitsFailDlgC() override;
};
