/*
 * Hands its table entry to the base and adds nothing else.
 */
#include "app/programs/iproad/RodRunMsgBoxC.h"

#include "app/programs/iproad/RodMsgBoxTable.h"

RodRunMsgBoxC::RodRunMsgBoxC() : TableMsgBoxC(rodMsgBoxTable().get(BOX_ID)) {}

RodRunMsgBoxC::~RodRunMsgBoxC() = default;
