#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 7040: delete more data? 1 stays in the delete-data dialog.
class DamDelMoreDataDlg : public TableMsgBoxC
{
public:
    DamDelMoreDataDlg();
    ~DamDelMoreDataDlg() override;
};
