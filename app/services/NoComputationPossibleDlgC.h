#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6530 ("Computation").
class NoComputationPossibleDlgC : public TableMsgBoxC
{
public:
    NoComputationPossibleDlgC();
    ~NoComputationPossibleDlgC() override;
};
