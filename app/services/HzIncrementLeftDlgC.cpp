#include "app/services/HzIncrementLeftDlgC.h"

#include "app/services/SystemMsgBoxTable.h"

HzIncrementLeftDlgC::HzIncrementLeftDlgC() : TableMsgBoxC(systemMsgBoxTable().get(6705))
{}

HzIncrementLeftDlgC::~HzIncrementLeftDlgC() = default;
