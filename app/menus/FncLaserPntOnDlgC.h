#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 5940 (laser pointer on).
class FncLaserPntOnDlgC : public TableMsgBoxC
{
public:
    FncLaserPntOnDlgC();
    ~FncLaserPntOnDlgC() override;
};
