#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 7065: delete the job? 1 deletes it.
class DamDelJobDlgC : public TableMsgBoxC
{
public:
    DamDelJobDlgC();
    ~DamDelJobDlgC() override;
};
