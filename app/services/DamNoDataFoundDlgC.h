#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 7070: there is nothing to show or delete; closes itself after
// 800 ms. The data manager's fixed-point list and the record dialogs of the
// intersection-point road program show it.
class DamNoDataFoundDlgC : public TableMsgBoxC
{
public:
    DamNoDataFoundDlgC();
    ~DamNoDataFoundDlgC() override;
};
