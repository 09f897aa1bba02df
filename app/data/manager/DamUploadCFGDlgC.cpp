/*
 * Builds the box from entry 14895 of the message box table.
 */
#include "app/data/manager/DamUploadCFGDlgC.h"

#include "app/services/DamMsgBoxTable.h"

DamUploadCFGDlgC::DamUploadCFGDlgC() : TableMsgBoxC(damMsgBoxTable().get(14895))
{}

DamUploadCFGDlgC::~DamUploadCFGDlgC() = default;
