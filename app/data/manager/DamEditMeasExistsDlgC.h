#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 15200: another record has the point id: 1 stores it anyway.
class DamEditMeasExistsDlgC : public TableMsgBoxC
{
public:
    DamEditMeasExistsDlgC();
    ~DamEditMeasExistsDlgC() override;
};
