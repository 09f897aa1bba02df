#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 3140 (delete last record: records go to the serial interface).
class DlrOutputRS232DlgC : public TableMsgBoxC
{
public:
    DlrOutputRS232DlgC();
    ~DlrOutputRS232DlgC() override;
};
