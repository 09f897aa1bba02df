/*
 * Builds the box for a failed code-list store from coding row 9180.
 */
#include "app/services/CseRecErrorMsgBoxC.h"

#include "app/services/CodingMsgBoxTable.h"

CseRecErrorMsgBoxC::CseRecErrorMsgBoxC() : TableMsgBoxC(codingMsgBoxTable().get(9180))
{
}

CseRecErrorMsgBoxC::~CseRecErrorMsgBoxC() = default;
