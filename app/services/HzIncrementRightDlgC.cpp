#include "app/services/HzIncrementRightDlgC.h"

#include "app/services/SystemMsgBoxTable.h"

HzIncrementRightDlgC::HzIncrementRightDlgC() : TableMsgBoxC(systemMsgBoxTable().get(6710))
{}

HzIncrementRightDlgC::~HzIncrementRightDlgC() = default;
