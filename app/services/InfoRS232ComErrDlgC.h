#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6270 ("Interface").
class InfoRS232ComErrDlgC : public TableMsgBoxC
{
public:
    InfoRS232ComErrDlgC();
    ~InfoRS232ComErrDlgC() override;
};
