/*
 * Builds the box from entry 14875 of the message box table.
 */
#include "app/data/manager/DamRoadJobInvalidDlgC.h"

#include "app/services/DamMsgBoxTable.h"

DamRoadJobInvalidDlgC::DamRoadJobInvalidDlgC() : TableMsgBoxC(damMsgBoxTable().get(14875))
{}

DamRoadJobInvalidDlgC::~DamRoadJobInvalidDlgC() = default;
