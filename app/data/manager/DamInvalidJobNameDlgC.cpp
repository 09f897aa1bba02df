/*
 * Builds the box from entry 7010 of the message box table.
 */
#include "app/data/manager/DamInvalidJobNameDlgC.h"

#include "app/services/DamMsgBoxTable.h"

DamInvalidJobNameDlgC::DamInvalidJobNameDlgC() : TableMsgBoxC(damMsgBoxTable().get(7010))
{}

DamInvalidJobNameDlgC::~DamInvalidJobNameDlgC() = default;
