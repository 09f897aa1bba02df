/*
 * Builds the box from entry 7095 of the message box table.
 */
#include "app/data/manager/DamQuickCodeExistsDlgC.h"

#include "app/services/DamMsgBoxTable.h"

DamQuickCodeExistsDlgC::DamQuickCodeExistsDlgC() : TableMsgBoxC(damMsgBoxTable().get(7095))
{}

DamQuickCodeExistsDlgC::~DamQuickCodeExistsDlgC() = default;
