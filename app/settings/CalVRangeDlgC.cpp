/*
 * Passes box id 8160 and the class name to CalAlarmBoxC.
 */
#include "app/settings/CalVRangeDlgC.h"

CalVRangeDlgC::CalVRangeDlgC() : CalAlarmBoxC(BOX_ID, "CalVRangeDlgC")
{}

CalVRangeDlgC::~CalVRangeDlgC() = default;
