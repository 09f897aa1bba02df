#include "app/services/DamDataNotDeletedDlgC.h"

#include "app/services/SystemMsgBoxTable.h"

DamDataNotDeletedDlgC::DamDataNotDeletedDlgC() : TableMsgBoxC(systemMsgBoxTable().get(7025))
{}

DamDataNotDeletedDlgC::~DamDataNotDeletedDlgC() = default;
