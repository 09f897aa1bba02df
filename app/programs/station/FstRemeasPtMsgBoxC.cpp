/*
 * Asks about one target, its id padded with blanks in front.
 */
#include "app/programs/station/FstRemeasPtMsgBoxC.h"

FstRemeasPtMsgBoxC::FstRemeasPtMsgBoxC(FixStringT pointId) : FstPointMsgBoxC(BOX_ID, pointId, true)
{}

FstRemeasPtMsgBoxC::~FstRemeasPtMsgBoxC() = default;
