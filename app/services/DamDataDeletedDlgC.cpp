#include "app/services/DamDataDeletedDlgC.h"

#include "app/services/SystemMsgBoxTable.h"

DamDataDeletedDlgC::DamDataDeletedDlgC() : TableMsgBoxC(systemMsgBoxTable().get(7055))
{}

DamDataDeletedDlgC::~DamDataDeletedDlgC() = default;
