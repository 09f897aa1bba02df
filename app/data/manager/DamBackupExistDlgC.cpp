/*
 * Hands entry 14915 of the message box table to the base box.
 */
#include "app/data/manager/DamBackupExistDlgC.h"

#include "app/services/DamMsgBoxTable.h"

DamBackupExistDlgC::DamBackupExistDlgC() : TableMsgBoxC(damMsgBoxTable().get(14915))
{}

DamBackupExistDlgC::~DamBackupExistDlgC() = default;
