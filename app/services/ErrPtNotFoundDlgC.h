#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6120: the point is not in the current job, whose name
// (system text 913) it shows.
class ErrPtNotFoundDlgC : public TableMsgBoxC
{
public:
    ErrPtNotFoundDlgC();
    ~ErrPtNotFoundDlgC() override;
};
