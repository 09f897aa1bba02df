#include "app/services/USBFaultRemoveDlgC.h"

#include "app/services/SystemMsgBoxTable.h"

USBFaultRemoveDlgC::USBFaultRemoveDlgC() : TableMsgBoxC(systemMsgBoxTable().get(6510))
{}

USBFaultRemoveDlgC::~USBFaultRemoveDlgC() = default;
