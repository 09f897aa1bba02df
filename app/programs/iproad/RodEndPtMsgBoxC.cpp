/*
 * Builds the box from the shared table's row for BOX_ID.
 */
#include "app/programs/iproad/RodEndPtMsgBoxC.h"

#include "app/programs/iproad/RodMsgBoxTable.h"

RodEndPtMsgBoxC::RodEndPtMsgBoxC() : TableMsgBoxC(rodMsgBoxTable().get(BOX_ID)) {}

RodEndPtMsgBoxC::~RodEndPtMsgBoxC() = default;
