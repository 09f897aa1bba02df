#include "app/services/USBNoSpaceDlgC.h"

#include "app/services/SystemMsgBoxTable.h"

USBNoSpaceDlgC::USBNoSpaceDlgC() : TableMsgBoxC(systemMsgBoxTable().get(6460))
{}

USBNoSpaceDlgC::~USBNoSpaceDlgC() = default;
