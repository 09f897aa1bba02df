/*
 * Hands box id 3950 and the three texts to the shared point message box.
 */
#include "app/programs/station/FstVMismatchMsgBoxC.h"

FstVMismatchMsgBoxC::FstVMismatchMsgBoxC(FixStringT pointId, FixStringT limit, FixStringT second)
    : FstPointMsgBoxC(BOX_ID, pointId, limit, second)
{}

FstVMismatchMsgBoxC::~FstVMismatchMsgBoxC() = default;
