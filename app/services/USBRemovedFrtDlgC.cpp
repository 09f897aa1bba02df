#include "app/services/USBRemovedFrtDlgC.h"

#include "app/services/SystemMsgBoxTable.h"

USBRemovedFrtDlgC::USBRemovedFrtDlgC() : TableMsgBoxC(systemMsgBoxTable().get(6435))
{}

USBRemovedFrtDlgC::~USBRemovedFrtDlgC() = default;
