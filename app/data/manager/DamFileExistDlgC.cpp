/*
 * Passes entry 14905 of the message box table to the base class.
 */
#include "app/data/manager/DamFileExistDlgC.h"

#include "app/services/DamMsgBoxTable.h"

DamFileExistDlgC::DamFileExistDlgC() : TableMsgBoxC(damMsgBoxTable().get(14905))
{}

DamFileExistDlgC::~DamFileExistDlgC() = default;
