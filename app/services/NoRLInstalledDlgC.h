#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6090 ("Reflectorless").
class NoRLInstalledDlgC : public TableMsgBoxC
{
public:
    NoRLInstalledDlgC();
    ~NoRLInstalledDlgC() override;
};
