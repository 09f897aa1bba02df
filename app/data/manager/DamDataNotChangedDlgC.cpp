/*
 * Hands entry 7045 of the message box table to the base box.
 */
#include "app/data/manager/DamDataNotChangedDlgC.h"

#include "app/services/DamMsgBoxTable.h"

DamDataNotChangedDlgC::DamDataNotChangedDlgC() : TableMsgBoxC(damMsgBoxTable().get(7045))
{}

DamDataNotChangedDlgC::~DamDataNotChangedDlgC() = default;
