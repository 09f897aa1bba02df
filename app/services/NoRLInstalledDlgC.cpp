#include "app/services/NoRLInstalledDlgC.h"

#include "app/services/SystemMsgBoxTable.h"

NoRLInstalledDlgC::NoRLInstalledDlgC() : TableMsgBoxC(systemMsgBoxTable().get(6090))
{}

NoRLInstalledDlgC::~NoRLInstalledDlgC() = default;
