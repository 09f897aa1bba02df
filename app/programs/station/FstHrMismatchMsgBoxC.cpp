/*
 * Reports differing target heights by handing its texts to the shared point box.
 */
#include "app/programs/station/FstHrMismatchMsgBoxC.h"

FstHrMismatchMsgBoxC::FstHrMismatchMsgBoxC(FixStringT pointId, FixStringT limit, FixStringT second)
    : FstPointMsgBoxC(BOX_ID, pointId, limit, second)
{}

FstHrMismatchMsgBoxC::~FstHrMismatchMsgBoxC() = default;
