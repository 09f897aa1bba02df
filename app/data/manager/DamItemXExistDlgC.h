#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// Message box 15050 of the export dialog: the item named in line 15051 exists.
class DamItemXExistDlgC : public TableMsgBoxC
{
public:
    explicit DamItemXExistDlgC(const FixStringT& name);
    ~DamItemXExistDlgC() override;
};
