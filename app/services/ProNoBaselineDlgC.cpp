#include "app/services/ProNoBaselineDlgC.h"

#include "app/services/SystemMsgBoxTable.h"

ProNoBaselineDlgC::ProNoBaselineDlgC() : TableMsgBoxC(systemMsgBoxTable().get(22160))
{}

ProNoBaselineDlgC::~ProNoBaselineDlgC() = default;
