/*
 * The constructor picks table entry 6535; TableMsgBoxC supplies the rest.
 */
#include "app/services/ServiceReqDlgC.h"

#include "app/services/SystemMsgBoxTable.h"

ServiceReqDlgC::ServiceReqDlgC() : TableMsgBoxC(systemMsgBoxTable().get(6535))
{}

ServiceReqDlgC::~ServiceReqDlgC() = default;
