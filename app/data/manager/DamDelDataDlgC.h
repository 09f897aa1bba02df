#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 7075: delete the data? 1 deletes.
class DamDelDataDlgC : public TableMsgBoxC
{
public:
    DamDelDataDlgC();
    ~DamDelDataDlgC() override;
};
