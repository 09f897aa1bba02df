/*
 * Fills the two text fields of table message box 14900: the folder, shortened for display, and the
 * files left out, or one blank for none.
 */
#include "app/data/transfer/DamRestoreNothingDlgC.h"

#include "app/data/manager/DamExpStatusDlgC.h"
#include "app/services/DamMsgBoxTable.h"

DamRestoreNothingDlgC::DamRestoreNothingDlgC(const std::u16string& folder, const FixStringT& leftOut)
    : TableMsgBoxC(damMsgBoxTable().get(14900))
{
    fieldText(0).assignWide(DamExpStatusDlgC::shortenPathForDisplay(folder).c_str());
    if (leftOut.isEmpty())
        fieldText(1).assignNarrow(" ");
    else
        setFieldText(1, leftOut);
}

DamRestoreNothingDlgC::~DamRestoreNothingDlgC() = default;
