#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// Message box 14920: the file in line 14921 exists; 1 overwrites it, 2 overwrites it and every later one, 3 skips it, 0 cancels.
class DamFileInFolderDlgC : public TableMsgBoxC
{
public:
    explicit DamFileInFolderDlgC(const FixStringT& fileName);
    ~DamFileInFolderDlgC() override;
};
