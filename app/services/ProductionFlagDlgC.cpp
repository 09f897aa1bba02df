#include "app/services/ProductionFlagDlgC.h"

#include "app/services/SystemMsgBoxTable.h"

ProductionFlagDlgC::ProductionFlagDlgC() : TableMsgBoxC(systemMsgBoxTable().get(6390))
{}

ProductionFlagDlgC::~ProductionFlagDlgC() = default;
