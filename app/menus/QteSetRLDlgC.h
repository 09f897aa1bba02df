#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 5930 ("EDM target").
class QteSetRLDlgC : public TableMsgBoxC
{
public:
    QteSetRLDlgC();
    ~QteSetRLDlgC() override;
};
