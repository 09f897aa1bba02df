#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 14895: load the configuration file? 1 loads.
class DamUploadCFGDlgC : public TableMsgBoxC
{
public:
    DamUploadCFGDlgC();
    ~DamUploadCFGDlgC() override;
};
