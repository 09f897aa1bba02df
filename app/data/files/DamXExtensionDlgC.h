#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// Message box 14850 of the file manager: the extension of the file in line 14851 is not accepted.
class DamXExtensionDlgC : public TableMsgBoxC
{
public:
    explicit DamXExtensionDlgC(const FixStringT& fileName);
    ~DamXExtensionDlgC() override;
};
