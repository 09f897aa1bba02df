#include "app/services/RTCWrongDlgC.h"

#include "app/services/SystemMsgBoxTable.h"

RTCWrongDlgC::RTCWrongDlgC() : TableMsgBoxC(systemMsgBoxTable().get(6525))
{}

RTCWrongDlgC::~RTCWrongDlgC() = default;
