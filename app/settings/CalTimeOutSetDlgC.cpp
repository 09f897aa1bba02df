/*
 * Passes box id 8190 and the class name to CalAlarmBoxC.
 */
#include "app/settings/CalTimeOutSetDlgC.h"

CalTimeOutSetDlgC::CalTimeOutSetDlgC() : CalAlarmBoxC(BOX_ID, "CalTimeOutSetDlgC")
{}

CalTimeOutSetDlgC::~CalTimeOutSetDlgC() = default;
