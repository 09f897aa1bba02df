/*
 * Builds the box for a code already listed from coding row 9175.
 */
#include "app/services/CseCodelistExistMsgBoxC.h"

#include "app/services/CodingMsgBoxTable.h"

CseCodelistExistMsgBoxC::CseCodelistExistMsgBoxC() : TableMsgBoxC(codingMsgBoxTable().get(9175))
{
}

CseCodelistExistMsgBoxC::~CseCodelistExistMsgBoxC() = default;
