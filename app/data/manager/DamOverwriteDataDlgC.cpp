/*
 * Builds the box from entry 7080 of the message box table.
 */
#include "app/data/manager/DamOverwriteDataDlgC.h"

#include "app/services/DamMsgBoxTable.h"

DamOverwriteDataDlgC::DamOverwriteDataDlgC() : TableMsgBoxC(damMsgBoxTable().get(7080))
{}

DamOverwriteDataDlgC::~DamOverwriteDataDlgC() = default;
