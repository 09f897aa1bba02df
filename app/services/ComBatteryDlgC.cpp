/*
 * Builds the battery box from row 6170 of the error table.
 */
#include "app/services/ComBatteryDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

ComBatteryDlgC::ComBatteryDlgC() : TableMsgBoxC(errorMsgBoxTable().get(6170))
{}

ComBatteryDlgC::~ComBatteryDlgC() = default;
