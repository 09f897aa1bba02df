/*
 * Builds the box from the road message table's entry for BOX_ID.
 */
#include "app/programs/iproad/RodTsmtFailedMsgBoxC.h"

#include "app/programs/iproad/RodMsgBoxTable.h"

RodTsmtFailedMsgBoxC::RodTsmtFailedMsgBoxC() : TableMsgBoxC(rodMsgBoxTable().get(BOX_ID)) {}

RodTsmtFailedMsgBoxC::~RodTsmtFailedMsgBoxC() = default;
