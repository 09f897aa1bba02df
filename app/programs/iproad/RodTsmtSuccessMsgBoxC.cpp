/*
 * Builds the box from the road message table's entry for BOX_ID.
 */
#include "app/programs/iproad/RodTsmtSuccessMsgBoxC.h"

#include "app/programs/iproad/RodMsgBoxTable.h"

RodTsmtSuccessMsgBoxC::RodTsmtSuccessMsgBoxC() : TableMsgBoxC(rodMsgBoxTable().get(BOX_ID)) {}

RodTsmtSuccessMsgBoxC::~RodTsmtSuccessMsgBoxC() = default;
