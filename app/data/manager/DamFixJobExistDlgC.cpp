/*
 * Passes entry 14870 of the message box table to the base class.
 */
#include "app/data/manager/DamFixJobExistDlgC.h"

#include "app/services/DamMsgBoxTable.h"

DamFixJobExistDlgC::DamFixJobExistDlgC() : TableMsgBoxC(damMsgBoxTable().get(14870))
{}

DamFixJobExistDlgC::~DamFixJobExistDlgC() = default;
