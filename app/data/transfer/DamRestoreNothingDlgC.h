#pragma once
#include <string>

#include "app/services/TableMsgBoxC.h"

// Message box 14900 of a restore that found nothing to restore: line 14901
// names the backup's folder. Nothing of the instrument was changed.
class DamRestoreNothingDlgC : public TableMsgBoxC
{
public:
    explicit DamRestoreNothingDlgC(const std::u16string& folder);
    ~DamRestoreNothingDlgC() override;
};
