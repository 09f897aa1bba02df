#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// Message box 15250 of the import: the point id in line 15258 (at most 16 characters, a blank when none) exists; its buttons stand in places 3 to 8 and answer 2 to 7.
class DamPointIdExistDlgC : public TableMsgBoxC
{
public:
    explicit DamPointIdExistDlgC(const FixStringT& pointId);
    ~DamPointIdExistDlgC() override;
};
