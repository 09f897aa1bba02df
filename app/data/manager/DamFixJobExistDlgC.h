#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 14870: import into an existing job: 1 replaces the job, 2 imports into it, 3 opens the file manager, 0 ends.
class DamFixJobExistDlgC : public TableMsgBoxC
{
public:
    DamFixJobExistDlgC();
    ~DamFixJobExistDlgC() override;
};
