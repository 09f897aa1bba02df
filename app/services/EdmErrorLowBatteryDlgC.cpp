/*
 * Builds the box from row 6920 of the shared error table.
 */
#include "app/services/EdmErrorLowBatteryDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

EdmErrorLowBatteryDlgC::EdmErrorLowBatteryDlgC() : TableMsgBoxC(errorMsgBoxTable().get(6920))
{}

EdmErrorLowBatteryDlgC::~EdmErrorLowBatteryDlgC() = default;
