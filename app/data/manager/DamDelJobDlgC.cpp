/*
 * Hands entry 7065 of the message box table to the base box.
 */
#include "app/data/manager/DamDelJobDlgC.h"

#include "app/services/DamMsgBoxTable.h"

DamDelJobDlgC::DamDelJobDlgC() : TableMsgBoxC(damMsgBoxTable().get(7065))
{}

DamDelJobDlgC::~DamDelJobDlgC() = default;
