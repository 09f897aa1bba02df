/*
 * Builds the notice about a missing station height from the shared message box table.
 */
#include "app/programs/station/FstInvHeightMsgBoxC.h"

#include "app/programs/station/FstMsgBoxTable.h"

FstInvHeightMsgBoxC::FstInvHeightMsgBoxC() : TableMsgBoxC(fstMsgBoxTable().get(BOX_ID))
{}

FstInvHeightMsgBoxC::~FstInvHeightMsgBoxC() = default;
