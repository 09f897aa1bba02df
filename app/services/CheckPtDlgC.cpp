/*
 * Shows the COGO table entry of BOX_ID; no point is passed in.
 */
#include "app/services/CheckPtDlgC.h"

#include "app/services/CogoMsgBoxTable.h"

CheckPtDlgC::CheckPtDlgC() : TableMsgBoxC(cogoMsgBoxTable().get(BOX_ID))
{}

CheckPtDlgC::~CheckPtDlgC() = default;
