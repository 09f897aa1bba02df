/*
 * Passes box id 8175 and the class name to CalAlarmBoxC.
 */
#include "app/settings/CalResRangeDlgC.h"

CalResRangeDlgC::CalResRangeDlgC() : CalAlarmBoxC(BOX_ID, "CalResRangeDlgC")
{}

CalResRangeDlgC::~CalResRangeDlgC() = default;
