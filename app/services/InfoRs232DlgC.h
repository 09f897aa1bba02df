#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6250 ("Interface").
class InfoRs232DlgC : public TableMsgBoxC
{
public:
    InfoRs232DlgC();
    ~InfoRs232DlgC() override;
};
