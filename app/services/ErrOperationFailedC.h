#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 22190 ("Operation").
class ErrOperationFailedC : public TableMsgBoxC
{
public:
    ErrOperationFailedC();
    ~ErrOperationFailedC() override;
};
