/*
 * Hands row 6610 of the error table to the base class, which does the rest.
 */
#include "app/services/EdmDeviceErrorDistRangeExceedDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

EdmDeviceErrorDistRangeExceedDlgC::EdmDeviceErrorDistRangeExceedDlgC() : TableMsgBoxC(errorMsgBoxTable().get(6610))
{}

EdmDeviceErrorDistRangeExceedDlgC::~EdmDeviceErrorDistRangeExceedDlgC() = default;
