/*
 * Builds the box that CodingDlgC runs when a fixed value was changed, from row 9160.
 */
#include "app/services/CseFixedAttributeMsgBoxC.h"

#include "app/services/CodingMsgBoxTable.h"

CseFixedAttributeMsgBoxC::CseFixedAttributeMsgBoxC() : TableMsgBoxC(codingMsgBoxTable().get(9160))
{
}

CseFixedAttributeMsgBoxC::~CseFixedAttributeMsgBoxC() = default;
