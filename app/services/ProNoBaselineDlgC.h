#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 22160 ("Base line").
class ProNoBaselineDlgC : public TableMsgBoxC
{
public:
    ProNoBaselineDlgC();
    ~ProNoBaselineDlgC() override;
};
