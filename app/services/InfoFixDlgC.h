#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6260 ("Setting").
class InfoFixDlgC : public TableMsgBoxC
{
public:
    InfoFixDlgC();
    ~InfoFixDlgC() override;
};
