/*
 * Builds the box wholly from row 7055 of damMsgBoxTable().
 */
#include "app/services/DamDataDeletedDlgC.h"

#include "app/services/DamMsgBoxTable.h"

DamDataDeletedDlgC::DamDataDeletedDlgC() : TableMsgBoxC(damMsgBoxTable().get(7055))
{}

DamDataDeletedDlgC::~DamDataDeletedDlgC() = default;
