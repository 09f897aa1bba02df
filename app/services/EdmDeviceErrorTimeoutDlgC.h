/*
 * Declares a box without arguments, whose row is fixed by its constructor.
 */
#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6630 ("EDM timeout").
class EdmDeviceErrorTimeoutDlgC : public TableMsgBoxC
{
public:
    EdmDeviceErrorTimeoutDlgC();
    ~EdmDeviceErrorTimeoutDlgC() override;
};
