#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6030 ("Compensator").
class ErrCompensatorOutOfRangeDlgC : public TableMsgBoxC
{
public:
    ErrCompensatorOutOfRangeDlgC();
    ~ErrCompensatorOutOfRangeDlgC() override;
};
