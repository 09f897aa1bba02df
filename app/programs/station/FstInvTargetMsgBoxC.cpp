/*
 * Builds the notice about an unusable target from the shared message box table.
 */
#include "app/programs/station/FstInvTargetMsgBoxC.h"

#include "app/programs/station/FstMsgBoxTable.h"

FstInvTargetMsgBoxC::FstInvTargetMsgBoxC() : TableMsgBoxC(fstMsgBoxTable().get(BOX_ID))
{}

FstInvTargetMsgBoxC::~FstInvTargetMsgBoxC() = default;
