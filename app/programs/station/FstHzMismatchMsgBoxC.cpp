/*
 * Reports differing horizontal directions by handing its texts to the shared point box.
 */
#include "app/programs/station/FstHzMismatchMsgBoxC.h"

FstHzMismatchMsgBoxC::FstHzMismatchMsgBoxC(FixStringT pointId, FixStringT limit, FixStringT second)
    : FstPointMsgBoxC(BOX_ID, pointId, limit, second)
{}

FstHzMismatchMsgBoxC::~FstHzMismatchMsgBoxC() = default;
