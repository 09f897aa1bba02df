/*
 * Builds the box for a stored code-list entry from coding row 9185.
 */
#include "app/services/CseRecSetMsgBoxC.h"

#include "app/services/CodingMsgBoxTable.h"

CseRecSetMsgBoxC::CseRecSetMsgBoxC() : TableMsgBoxC(codingMsgBoxTable().get(9185))
{
}

CseRecSetMsgBoxC::~CseRecSetMsgBoxC() = default;
