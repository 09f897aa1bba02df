/*
 * Shows the COGO table entry of BOX_ID; the rejected value is not passed in.
 */
#include "app/services/CheckInputDlgC.h"

#include "app/services/CogoMsgBoxTable.h"

CheckInputDlgC::CheckInputDlgC() : TableMsgBoxC(cogoMsgBoxTable().get(BOX_ID))
{}

CheckInputDlgC::~CheckInputDlgC() = default;
