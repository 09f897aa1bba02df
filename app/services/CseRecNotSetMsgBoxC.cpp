/*
 * Builds the box for an entry with open mandatory attributes from coding row 9190.
 */
#include "app/services/CseRecNotSetMsgBoxC.h"

#include "app/services/CodingMsgBoxTable.h"

CseRecNotSetMsgBoxC::CseRecNotSetMsgBoxC() : TableMsgBoxC(codingMsgBoxTable().get(9190))
{
}

CseRecNotSetMsgBoxC::~CseRecNotSetMsgBoxC() = default;
