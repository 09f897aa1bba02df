/*
 * Builds the box from entry 14890 of the message box table.
 */
#include "app/data/manager/DamUploadCRFDlgC.h"

#include "app/services/DamMsgBoxTable.h"

DamUploadCRFDlgC::DamUploadCRFDlgC() : TableMsgBoxC(damMsgBoxTable().get(14890))
{}

DamUploadCRFDlgC::~DamUploadCRFDlgC() = default;
