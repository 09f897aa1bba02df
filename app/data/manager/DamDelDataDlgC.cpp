/*
 * Hands entry 7075 of the message box table to the base box.
 */
#include "app/data/manager/DamDelDataDlgC.h"

#include "app/services/DamMsgBoxTable.h"

DamDelDataDlgC::DamDelDataDlgC() : TableMsgBoxC(damMsgBoxTable().get(7075))
{}

DamDelDataDlgC::~DamDelDataDlgC() = default;
