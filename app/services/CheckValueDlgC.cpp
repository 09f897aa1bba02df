/*
 * Shows the COGO table entry of BOX_ID; which value is missing is not passed in.
 */
#include "app/services/CheckValueDlgC.h"

#include "app/services/CogoMsgBoxTable.h"

CheckValueDlgC::CheckValueDlgC() : TableMsgBoxC(cogoMsgBoxTable().get(BOX_ID))
{}

CheckValueDlgC::~CheckValueDlgC() = default;
