#include "app/services/USBXAccessDlgC.h"

#include "app/services/SystemMsgBoxTable.h"

USBXAccessDlgC::USBXAccessDlgC() : TableMsgBoxC(systemMsgBoxTable().get(6410))
{}

USBXAccessDlgC::~USBXAccessDlgC() = default;
