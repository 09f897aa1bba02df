#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 7015: a code of that name is in the code list.
class DamCodeListExistsDlgC : public TableMsgBoxC
{
public:
    DamCodeListExistsDlgC();
    ~DamCodeListExistsDlgC() override;
};
