#include "app/services/USBXFoundDlgC.h"

#include "app/services/SystemMsgBoxTable.h"

USBXFoundDlgC::USBXFoundDlgC() : TableMsgBoxC(systemMsgBoxTable().get(6420))
{}

USBXFoundDlgC::~USBXFoundDlgC() = default;
