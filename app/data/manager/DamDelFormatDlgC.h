#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// Message box 7760: delete the format? Line 7761 names it (text 7951 for all formats) with " ?"; 1 deletes.
class DamDelFormatDlgC : public TableMsgBoxC
{
public:
    DamDelFormatDlgC(const FixStringT& formatName, bool allFormats);
    ~DamDelFormatDlgC() override;
};
