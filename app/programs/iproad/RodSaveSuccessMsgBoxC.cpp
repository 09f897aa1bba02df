/*
 * Builds the box from the road message table's entry for BOX_ID.
 */
#include "app/programs/iproad/RodSaveSuccessMsgBoxC.h"

#include "app/programs/iproad/RodMsgBoxTable.h"

RodSaveSuccessMsgBoxC::RodSaveSuccessMsgBoxC() : TableMsgBoxC(rodMsgBoxTable().get(BOX_ID)) {}

RodSaveSuccessMsgBoxC::~RodSaveSuccessMsgBoxC() = default;
