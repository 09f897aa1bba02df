#include "app/services/InfoRS232ComErrDlgC.h"

#include "app/services/SystemMsgBoxTable.h"

InfoRS232ComErrDlgC::InfoRS232ComErrDlgC() : TableMsgBoxC(systemMsgBoxTable().get(6270))
{}

InfoRS232ComErrDlgC::~InfoRS232ComErrDlgC() = default;
