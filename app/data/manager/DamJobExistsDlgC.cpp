/*
 * Builds the box from entry 7005 of the message box table.
 */
#include "app/data/manager/DamJobExistsDlgC.h"

#include "app/services/DamMsgBoxTable.h"

DamJobExistsDlgC::DamJobExistsDlgC() : TableMsgBoxC(damMsgBoxTable().get(7005))
{}

DamJobExistsDlgC::~DamJobExistsDlgC() = default;
