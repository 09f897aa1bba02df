/*
 * Builds the box from entry 7035 of the message box table.
 */
#include "app/data/manager/DamNoJobFoundDlgC.h"

#include "app/services/DamMsgBoxTable.h"

DamNoJobFoundDlgC::DamNoJobFoundDlgC() : TableMsgBoxC(damMsgBoxTable().get(7035))
{}

DamNoJobFoundDlgC::~DamNoJobFoundDlgC() = default;
