/*
 * Asks whether to leave a target out, through the shared point box with the flag true.
 */
#include "app/programs/station/FstDisablePtMsgBoxC.h"

FstDisablePtMsgBoxC::FstDisablePtMsgBoxC(FixStringT pointId) : FstPointMsgBoxC(BOX_ID, pointId, true)
{}

FstDisablePtMsgBoxC::~FstDisablePtMsgBoxC() = default;
