#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 7035: there is no job.
class DamNoJobFoundDlgC : public TableMsgBoxC
{
public:
    DamNoJobFoundDlgC();
    ~DamNoJobFoundDlgC() override;
};
