/*
 * Supplies the alarm box base with its id and name.
 */
#include "app/settings/CalHzRangeDlgC.h"

CalHzRangeDlgC::CalHzRangeDlgC() : CalAlarmBoxC(BOX_ID, "CalHzRangeDlgC")
{}

CalHzRangeDlgC::~CalHzRangeDlgC() = default;
