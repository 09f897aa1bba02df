#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 3150 (delete last record: nothing to delete).
class DlrLastRecordDlgC : public TableMsgBoxC
{
public:
    DlrLastRecordDlgC();
    ~DlrLastRecordDlgC() override;
};
