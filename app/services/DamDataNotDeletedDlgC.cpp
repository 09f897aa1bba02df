/*
 * Supplies row 7025 of damMsgBoxTable() to the base class, adding nothing.
 */
#include "app/services/DamDataNotDeletedDlgC.h"

#include "app/services/DamMsgBoxTable.h"

DamDataNotDeletedDlgC::DamDataNotDeletedDlgC() : TableMsgBoxC(damMsgBoxTable().get(7025))
{}

DamDataNotDeletedDlgC::~DamDataNotDeletedDlgC() = default;
