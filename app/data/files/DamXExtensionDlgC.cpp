/*
 * Builds the box from its table entry and fills text field 0 at construction.
 */
#include "app/data/files/DamXExtensionDlgC.h"

#include "app/services/DamMsgBoxTable.h"

DamXExtensionDlgC::DamXExtensionDlgC(const FixStringT& fileName) : TableMsgBoxC(damMsgBoxTable().get(14850))
{
    setFieldText(0, fileName);
}

DamXExtensionDlgC::~DamXExtensionDlgC() = default;
