#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 22110 ("Base line").
class ProUseLastLineDlgC : public TableMsgBoxC
{
public:
    ProUseLastLineDlgC();
    ~ProUseLastLineDlgC() override;
};
