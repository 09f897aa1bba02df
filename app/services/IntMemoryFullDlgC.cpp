#include "app/services/IntMemoryFullDlgC.h"

#include "app/services/SystemMsgBoxTable.h"

IntMemoryFullDlgC::IntMemoryFullDlgC() : TableMsgBoxC(systemMsgBoxTable().get(6700))
{}

IntMemoryFullDlgC::~IntMemoryFullDlgC() = default;
