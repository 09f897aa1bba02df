#include "app/services/ProUseLastLineDlgC.h"

#include "app/services/SystemMsgBoxTable.h"

ProUseLastLineDlgC::ProUseLastLineDlgC() : TableMsgBoxC(systemMsgBoxTable().get(22110))
{}

ProUseLastLineDlgC::~ProUseLastLineDlgC() = default;
