/*
 * Builds the wait box from row 8195 of the calibration table.
 */
#include "app/settings/CalMeasWaitDlgC.h"

#include "app/settings/CalMsgBoxTable.h"

CalMeasWaitDlgC::CalMeasWaitDlgC() : TableMsgBoxC(calMsgBoxTable().get(BOX_ID))
{}

CalMeasWaitDlgC::~CalMeasWaitDlgC() = default;
