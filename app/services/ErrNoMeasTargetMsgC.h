#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6563 ("Target").
class ErrNoMeasTargetMsgC : public TableMsgBoxC
{
public:
    ErrNoMeasTargetMsgC();
    ~ErrNoMeasTargetMsgC() override;
};
