/*
 * Builds the box from entry 7085 of the message box table.
 */
#include "app/data/manager/DamPointIDExistDlgC.h"

#include "app/services/DamMsgBoxTable.h"

DamPointIDExistDlgC::DamPointIDExistDlgC() : TableMsgBoxC(damMsgBoxTable().get(7085))
{}

DamPointIDExistDlgC::~DamPointIDExistDlgC() = default;
