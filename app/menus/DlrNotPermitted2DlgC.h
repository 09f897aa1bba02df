#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 3130 (delete last record: not this record).
class DlrNotPermitted2DlgC : public TableMsgBoxC
{
public:
    DlrNotPermitted2DlgC();
    ~DlrNotPermitted2DlgC() override;
};
