/*
 * Asks whether to take a target in again, through the shared point box with the flag true.
 */
#include "app/programs/station/FstEnablePtMsgBoxC.h"

FstEnablePtMsgBoxC::FstEnablePtMsgBoxC(FixStringT pointId) : FstPointMsgBoxC(BOX_ID, pointId, true)
{}

FstEnablePtMsgBoxC::~FstEnablePtMsgBoxC() = default;
