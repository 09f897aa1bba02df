/*
 * Builds the box from its table entry; TableMsgBoxC does the rest.
 */
#include "app/data/files/DamUploadCFGDlgC.h"

#include "app/services/DamMsgBoxTable.h"

DamUploadCFGDlgC::DamUploadCFGDlgC() : TableMsgBoxC(damMsgBoxTable().get(14895))
{}

DamUploadCFGDlgC::~DamUploadCFGDlgC() = default;
