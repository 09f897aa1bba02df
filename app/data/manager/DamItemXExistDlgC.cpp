/*
 * Builds the box from entry 15050 of the table and puts the name in field 0.
 */
#include "app/data/manager/DamItemXExistDlgC.h"

#include "app/services/DamMsgBoxTable.h"

DamItemXExistDlgC::DamItemXExistDlgC(const FixStringT& name) : TableMsgBoxC(damMsgBoxTable().get(15050))
{
    setFieldText(0, name);
}

DamItemXExistDlgC::~DamItemXExistDlgC() = default;
