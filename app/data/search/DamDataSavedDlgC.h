#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 7050: a new job or an edit was stored; closes itself after 800 ms.
class DamDataSavedDlgC : public TableMsgBoxC
{
public:
    DamDataSavedDlgC();
    ~DamDataSavedDlgC() override;
};
