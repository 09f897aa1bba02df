/*
 * Builds the question box from row 8180 of the calibration table.
 */
#include "app/settings/CalTMDlgC.h"

#include "app/settings/CalMsgBoxTable.h"

CalTMDlgC::CalTMDlgC() : TableMsgBoxC(calMsgBoxTable().get(BOX_ID))
{}

CalTMDlgC::~CalTMDlgC() = default;
