#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6390 ("Production").
class ProductionFlagDlgC : public TableMsgBoxC
{
public:
    ProductionFlagDlgC();
    ~ProductionFlagDlgC() override;
};
