/*
 * Builds the leaving question from its entry in the shared message box table.
 */
#include "app/programs/station/FstExitMsgBoxC.h"

#include "app/programs/station/FstMsgBoxTable.h"

FstExitMsgBoxC::FstExitMsgBoxC() : TableMsgBoxC(fstMsgBoxTable().get(BOX_ID))
{}

FstExitMsgBoxC::~FstExitMsgBoxC() = default;
