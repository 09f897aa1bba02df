#pragma once
#include <string>

#include "app/services/TableMsgBoxC.h"

// Message box 14900 of a restore that found nothing to restore: line 14901
// names the backup's folder, line 14904 the files left out (a blank for
// none). Nothing of the instrument was changed.
class DamRestoreNothingDlgC : public TableMsgBoxC
{
public:
    DamRestoreNothingDlgC(const std::u16string& folder, const FixStringT& leftOut);
    ~DamRestoreNothingDlgC() override;
};
