#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 1585: asks the operator to remove the USB stick and closes by
// itself when the device services report it removed (device message 19).
class MnuRemUSBMbxC : public TableMsgBoxC
{
public:
    MnuRemUSBMbxC();
    ~MnuRemUSBMbxC() override;

    void onDeviceMessage(EventC* event, CommandC*& command) override;
};
