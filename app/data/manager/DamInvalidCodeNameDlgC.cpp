/*
 * Builds the box from entry 7030 of the message box table.
 */
#include "app/data/manager/DamInvalidCodeNameDlgC.h"

#include "app/services/DamMsgBoxTable.h"

DamInvalidCodeNameDlgC::DamInvalidCodeNameDlgC() : TableMsgBoxC(damMsgBoxTable().get(7030))
{}

DamInvalidCodeNameDlgC::~DamInvalidCodeNameDlgC() = default;
