/*
 * Shows the COGO table entry of BOX_ID; the shared id is not passed in.
 */
#include "app/services/CheckPtNDlgC.h"

#include "app/services/CogoMsgBoxTable.h"

CheckPtNDlgC::CheckPtNDlgC() : TableMsgBoxC(cogoMsgBoxTable().get(BOX_ID))
{}

CheckPtNDlgC::~CheckPtNDlgC() = default;
