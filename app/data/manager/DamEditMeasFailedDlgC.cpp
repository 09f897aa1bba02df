/*
 * Hands entry 15210 of the message box table to the base box.
 */
#include "app/data/manager/DamEditMeasFailedDlgC.h"

#include "app/services/DamMsgBoxTable.h"

DamEditMeasFailedDlgC::DamEditMeasFailedDlgC() : TableMsgBoxC(damMsgBoxTable().get(15210))
{}

DamEditMeasFailedDlgC::~DamEditMeasFailedDlgC() = default;
