#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 7045: an edit was saved without a change; closes by itself after 800 ms.
class DamDataNotChangedDlgC : public TableMsgBoxC
{
public:
    DamDataNotChangedDlgC();
    ~DamDataNotChangedDlgC() override;
};
