#include "app/services/InfoRs232DlgC.h"

#include "app/services/SystemMsgBoxTable.h"

InfoRs232DlgC::InfoRs232DlgC() : TableMsgBoxC(systemMsgBoxTable().get(6250))
{}

InfoRs232DlgC::~InfoRs232DlgC() = default;
