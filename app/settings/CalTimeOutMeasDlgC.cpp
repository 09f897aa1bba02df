/*
 * Passes box id 8185 and the class name to CalAlarmBoxC.
 */
#include "app/settings/CalTimeOutMeasDlgC.h"

CalTimeOutMeasDlgC::CalTimeOutMeasDlgC() : CalAlarmBoxC(BOX_ID, "CalTimeOutMeasDlgC")
{}

CalTimeOutMeasDlgC::~CalTimeOutMeasDlgC() = default;
