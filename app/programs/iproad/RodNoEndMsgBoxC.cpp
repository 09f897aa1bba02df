/*
 * Hands row 31319 of the program's box table to the base.
 */
#include "app/programs/iproad/RodNoEndMsgBoxC.h"

#include "app/programs/iproad/RodMsgBoxTable.h"

RodNoEndMsgBoxC::RodNoEndMsgBoxC() : TableMsgBoxC(rodMsgBoxTable().get(BOX_ID)) {}

RodNoEndMsgBoxC::~RodNoEndMsgBoxC() = default;
