/*
 * Builds the box from entry 7020 of the message box table.
 */
#include "app/data/manager/DamNoDataMatchDlgC.h"

#include "app/services/DamMsgBoxTable.h"

DamNoDataMatchDlgC::DamNoDataMatchDlgC() : TableMsgBoxC(damMsgBoxTable().get(7020))
{}

DamNoDataMatchDlgC::~DamNoDataMatchDlgC() = default;
