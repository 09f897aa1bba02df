/*
 * Passes box id 8170 and the class name to CalAlarmBoxC.
 */
#include "app/settings/CalMeasFailedDlgC.h"

CalMeasFailedDlgC::CalMeasFailedDlgC() : CalAlarmBoxC(BOX_ID, "CalMeasFailedDlgC")
{}

CalMeasFailedDlgC::~CalMeasFailedDlgC() = default;
