/*
 * Asks the delete question through the shared point box, with the flag false where the disable and
 * enable boxes pass true.
 */
#include "app/programs/station/FstDeletePtMsgBoxC.h"

FstDeletePtMsgBoxC::FstDeletePtMsgBoxC(FixStringT pointId) : FstPointMsgBoxC(BOX_ID, pointId, false)
{}

FstDeletePtMsgBoxC::~FstDeletePtMsgBoxC() = default;
