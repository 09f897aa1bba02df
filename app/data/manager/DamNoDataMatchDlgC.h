#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 7020: nothing fits the selection.
class DamNoDataMatchDlgC : public TableMsgBoxC
{
public:
    DamNoDataMatchDlgC();
    ~DamNoDataMatchDlgC() override;
};
