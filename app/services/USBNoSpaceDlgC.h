#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6460 ("USB stick").
class USBNoSpaceDlgC : public TableMsgBoxC
{
public:
    USBNoSpaceDlgC();
    ~USBNoSpaceDlgC() override;
};
