/*
 * Builds the box for a written code record from coding row 9155.
 */
#include "app/services/CseRecMsgBoxC.h"

#include "app/services/CodingMsgBoxTable.h"

CseRecMsgBoxC::CseRecMsgBoxC() : TableMsgBoxC(codingMsgBoxTable().get(9155))
{
}

CseRecMsgBoxC::~CseRecMsgBoxC() = default;
