/*
 * Builds the box for quick code switched on from coding row 9200.
 */
#include "app/services/CseQCActiveMsgBoxC.h"

#include "app/services/CodingMsgBoxTable.h"

CseQCActiveMsgBoxC::CseQCActiveMsgBoxC() : TableMsgBoxC(codingMsgBoxTable().get(9200))
{
}

CseQCActiveMsgBoxC::~CseQCActiveMsgBoxC() = default;
