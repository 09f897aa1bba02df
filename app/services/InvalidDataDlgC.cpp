#include "app/services/InvalidDataDlgC.h"

#include "app/services/SystemMsgBoxTable.h"

InvalidDataDlgC::InvalidDataDlgC() : TableMsgBoxC(systemMsgBoxTable().get(6740))
{}

InvalidDataDlgC::~InvalidDataDlgC() = default;
