/*
 * Takes the box's row from the table by BOX_ID.
 */
#include "app/programs/station/FstNoPosMsgBoxC.h"

#include "app/programs/station/FstMsgBoxTable.h"

FstNoPosMsgBoxC::FstNoPosMsgBoxC() : TableMsgBoxC(fstMsgBoxTable().get(BOX_ID))
{}

FstNoPosMsgBoxC::~FstNoPosMsgBoxC() = default;
