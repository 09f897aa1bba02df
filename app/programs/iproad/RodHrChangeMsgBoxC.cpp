/*
 * Fetches this box's row from the shared table by BOX_ID.
 */
#include "app/programs/iproad/RodHrChangeMsgBoxC.h"

#include "app/programs/iproad/RodMsgBoxTable.h"

RodHrChangeMsgBoxC::RodHrChangeMsgBoxC() : TableMsgBoxC(rodMsgBoxTable().get(BOX_ID)) {}

RodHrChangeMsgBoxC::~RodHrChangeMsgBoxC() = default;
