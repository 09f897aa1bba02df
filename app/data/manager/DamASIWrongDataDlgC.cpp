/*
 * Builds message box 15390 from the data manager's table of boxes.
 */
#include "app/data/manager/DamASIWrongDataDlgC.h"

#include "app/services/DamMsgBoxTable.h"

DamASIWrongDataDlgC::DamASIWrongDataDlgC() : TableMsgBoxC(damMsgBoxTable().get(15390))
{}

DamASIWrongDataDlgC::~DamASIWrongDataDlgC() = default;
