#include "app/services/USBSpaceFullDlgC.h"

#include "app/services/SystemMsgBoxTable.h"

USBSpaceFullDlgC::USBSpaceFullDlgC() : TableMsgBoxC(systemMsgBoxTable().get(6450))
{}

USBSpaceFullDlgC::~USBSpaceFullDlgC() = default;
