/*
 * Builds the box for a code not found from coding row 9165.
 */
#include "app/services/CseNoCodelistMsgBoxC.h"

#include "app/services/CodingMsgBoxTable.h"

CseNoCodelistMsgBoxC::CseNoCodelistMsgBoxC() : TableMsgBoxC(codingMsgBoxTable().get(9165))
{
}

CseNoCodelistMsgBoxC::~CseNoCodelistMsgBoxC() = default;
