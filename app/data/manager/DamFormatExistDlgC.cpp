/*
 * Passes entry 14885 of the message box table to the base class.
 */
#include "app/data/manager/DamFormatExistDlgC.h"

#include "app/services/DamMsgBoxTable.h"

DamFormatExistDlgC::DamFormatExistDlgC() : TableMsgBoxC(damMsgBoxTable().get(14885))
{}

DamFormatExistDlgC::~DamFormatExistDlgC() = default;
