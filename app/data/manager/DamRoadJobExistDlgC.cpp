/*
 * Builds the box from entry 14880 of the message box table.
 */
#include "app/data/manager/DamRoadJobExistDlgC.h"

#include "app/services/DamMsgBoxTable.h"

DamRoadJobExistDlgC::DamRoadJobExistDlgC() : TableMsgBoxC(damMsgBoxTable().get(14880))
{}

DamRoadJobExistDlgC::~DamRoadJobExistDlgC() = default;
