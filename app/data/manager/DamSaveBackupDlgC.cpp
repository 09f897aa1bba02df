/*
 * Builds the box from entry 14910 of the message box table.
 */
#include "app/data/manager/DamSaveBackupDlgC.h"

#include "app/services/DamMsgBoxTable.h"

DamSaveBackupDlgC::DamSaveBackupDlgC() : TableMsgBoxC(damMsgBoxTable().get(14910))
{}

DamSaveBackupDlgC::~DamSaveBackupDlgC() = default;
