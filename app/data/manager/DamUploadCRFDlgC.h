#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 14890: import the code-list file? 1 imports.
class DamUploadCRFDlgC : public TableMsgBoxC
{
public:
    DamUploadCRFDlgC();
    ~DamUploadCRFDlgC() override;
};
