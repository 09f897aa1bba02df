/*
 * Shows the COGO table entry of BOX_ID; it does not test for a distance itself.
 */
#include "app/services/CheckDist1DlgC.h"

#include "app/services/CogoMsgBoxTable.h"

CheckDist1DlgC::CheckDist1DlgC() : TableMsgBoxC(cogoMsgBoxTable().get(BOX_ID))
{}

CheckDist1DlgC::~CheckDist1DlgC() = default;
