/*
 * Hands entry 7015 of the message box table to the base box.
 */
#include "app/data/manager/DamCodeListExistsDlgC.h"

#include "app/services/DamMsgBoxTable.h"

DamCodeListExistsDlgC::DamCodeListExistsDlgC() : TableMsgBoxC(damMsgBoxTable().get(7015))
{}

DamCodeListExistsDlgC::~DamCodeListExistsDlgC() = default;
