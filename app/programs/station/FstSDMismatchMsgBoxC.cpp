/*
 * Hands box id 3960 and the three texts to the shared point message box.
 */
#include "app/programs/station/FstSDMismatchMsgBoxC.h"

FstSDMismatchMsgBoxC::FstSDMismatchMsgBoxC(FixStringT pointId, FixStringT limit, FixStringT second)
    : FstPointMsgBoxC(BOX_ID, pointId, limit, second)
{}

FstSDMismatchMsgBoxC::~FstSDMismatchMsgBoxC() = default;
