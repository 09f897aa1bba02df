/*
 * Declares a box without arguments; the constructor's definition fixes which table row it uses.
 */
#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6610 ("EDM range").
class EdmDeviceErrorDistRangeExceedDlgC : public TableMsgBoxC
{
public:
    EdmDeviceErrorDistRangeExceedDlgC();
    ~EdmDeviceErrorDistRangeExceedDlgC() override;
};
