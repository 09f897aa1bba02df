#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 5920 ("EDM target").
class QteSetIRDlgC : public TableMsgBoxC
{
public:
    QteSetIRDlgC();
    ~QteSetIRDlgC() override;
};
