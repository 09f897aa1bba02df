/*
 * Builds the notice about used up targets from the shared message box table.
 */
#include "app/programs/station/FstMaxPntsMsgBoxC.h"

#include "app/programs/station/FstMsgBoxTable.h"

FstMaxPntsMsgBoxC::FstMaxPntsMsgBoxC() : TableMsgBoxC(fstMsgBoxTable().get(BOX_ID))
{}

FstMaxPntsMsgBoxC::~FstMaxPntsMsgBoxC() = default;
