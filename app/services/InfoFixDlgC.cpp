#include "app/services/InfoFixDlgC.h"

#include "app/services/SystemMsgBoxTable.h"

InfoFixDlgC::InfoFixDlgC() : TableMsgBoxC(systemMsgBoxTable().get(6260))
{}

InfoFixDlgC::~InfoFixDlgC() = default;
