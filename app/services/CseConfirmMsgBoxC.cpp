/*
 * Builds the box for a code taken over from coding row 9150.
 */
#include "app/services/CseConfirmMsgBoxC.h"

#include "app/services/CodingMsgBoxTable.h"

CseConfirmMsgBoxC::CseConfirmMsgBoxC() : TableMsgBoxC(codingMsgBoxTable().get(9150))
{
}

CseConfirmMsgBoxC::~CseConfirmMsgBoxC() = default;
