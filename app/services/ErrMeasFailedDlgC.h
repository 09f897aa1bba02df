#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6070 ("Measurement").
class ErrMeasFailedDlgC : public TableMsgBoxC
{
public:
    ErrMeasFailedDlgC();
    ~ErrMeasFailedDlgC() override;
};
