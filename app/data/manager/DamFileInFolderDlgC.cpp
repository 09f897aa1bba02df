/*
 * Passes table entry 14920 to the base class and puts the file name into field 0.
 */
#include "app/data/manager/DamFileInFolderDlgC.h"

#include "app/services/DamMsgBoxTable.h"

DamFileInFolderDlgC::DamFileInFolderDlgC(const FixStringT& fileName) : TableMsgBoxC(damMsgBoxTable().get(14920))
{
    setFieldText(0, fileName);
}

DamFileInFolderDlgC::~DamFileInFolderDlgC() = default;
