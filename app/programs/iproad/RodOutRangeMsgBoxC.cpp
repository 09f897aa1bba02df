/*
 * Hands row 31302 of the program's box table to the base.
 */
#include "app/programs/iproad/RodOutRangeMsgBoxC.h"

#include "app/programs/iproad/RodMsgBoxTable.h"

RodOutRangeMsgBoxC::RodOutRangeMsgBoxC() : TableMsgBoxC(rodMsgBoxTable().get(BOX_ID)) {}

RodOutRangeMsgBoxC::~RodOutRangeMsgBoxC() = default;
