/*
 * Hands entry 15200 of the message box table to the base box.
 */
#include "app/data/manager/DamEditMeasExistsDlgC.h"

#include "app/services/DamMsgBoxTable.h"

DamEditMeasExistsDlgC::DamEditMeasExistsDlgC() : TableMsgBoxC(damMsgBoxTable().get(15200))
{}

DamEditMeasExistsDlgC::~DamEditMeasExistsDlgC() = default;
