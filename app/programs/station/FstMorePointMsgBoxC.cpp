/*
 * Builds the box from the table row under its own id.
 */
#include "app/programs/station/FstMorePointMsgBoxC.h"

#include "app/programs/station/FstMsgBoxTable.h"

FstMorePointMsgBoxC::FstMorePointMsgBoxC() : TableMsgBoxC(fstMsgBoxTable().get(BOX_ID))
{}

FstMorePointMsgBoxC::~FstMorePointMsgBoxC() = default;
