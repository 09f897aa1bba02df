#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 3120 (delete last record: not in this program).
class DlrNotPermitted1DlgC : public TableMsgBoxC
{
public:
    DlrNotPermitted1DlgC();
    ~DlrNotPermitted1DlgC() override;
};
