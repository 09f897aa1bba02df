#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 5950 (laser pointer off).
class FncLaserPntOffDlgC : public TableMsgBoxC
{
public:
    FncLaserPntOffDlgC();
    ~FncLaserPntOffDlgC() override;
};
