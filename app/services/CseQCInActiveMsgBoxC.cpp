/*
 * Builds the box for quick code switched off from coding row 9205.
 */
#include "app/services/CseQCInActiveMsgBoxC.h"

#include "app/services/CodingMsgBoxTable.h"

CseQCInActiveMsgBoxC::CseQCInActiveMsgBoxC() : TableMsgBoxC(codingMsgBoxTable().get(9205))
{
}

CseQCInActiveMsgBoxC::~CseQCInActiveMsgBoxC() = default;
