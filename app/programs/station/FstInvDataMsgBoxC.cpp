/*
 * Builds the notice about an unusable station id from the shared message box table.
 */
#include "app/programs/station/FstInvDataMsgBoxC.h"

#include "app/programs/station/FstMsgBoxTable.h"

FstInvDataMsgBoxC::FstInvDataMsgBoxC() : TableMsgBoxC(fstMsgBoxTable().get(BOX_ID))
{}

FstInvDataMsgBoxC::~FstInvDataMsgBoxC() = default;
