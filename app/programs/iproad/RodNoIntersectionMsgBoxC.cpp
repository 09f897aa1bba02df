/*
 * Hands row 31313 of the program's box table to the base class.
 */
#include "app/programs/iproad/RodNoIntersectionMsgBoxC.h"

#include "app/programs/iproad/RodMsgBoxTable.h"

RodNoIntersectionMsgBoxC::RodNoIntersectionMsgBoxC() : TableMsgBoxC(rodMsgBoxTable().get(BOX_ID)) {}

RodNoIntersectionMsgBoxC::~RodNoIntersectionMsgBoxC() = default;
