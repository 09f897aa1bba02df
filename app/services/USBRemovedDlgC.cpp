#include "app/services/USBRemovedDlgC.h"

#include "app/services/SystemMsgBoxTable.h"

USBRemovedDlgC::USBRemovedDlgC() : TableMsgBoxC(systemMsgBoxTable().get(6430))
{}

USBRemovedDlgC::~USBRemovedDlgC() = default;
