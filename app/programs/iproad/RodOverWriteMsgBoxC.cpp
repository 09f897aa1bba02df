/*
 * Hands row 31272, with its two buttons, to the base class.
 */
#include "app/programs/iproad/RodOverWriteMsgBoxC.h"

#include "app/programs/iproad/RodMsgBoxTable.h"

RodOverWriteMsgBoxC::RodOverWriteMsgBoxC() : TableMsgBoxC(rodMsgBoxTable().get(BOX_ID)) {}

RodOverWriteMsgBoxC::~RodOverWriteMsgBoxC() = default;
