/*
 * Builds the box from row 6630 of the shared error message table.
 */
#include "app/services/EdmDeviceErrorTimeoutDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

EdmDeviceErrorTimeoutDlgC::EdmDeviceErrorTimeoutDlgC() : TableMsgBoxC(errorMsgBoxTable().get(6630))
{}

EdmDeviceErrorTimeoutDlgC::~EdmDeviceErrorTimeoutDlgC() = default;
