/*
 * Shows the COGO table entry of BOX_ID; comparing the points is not done here.
 */
#include "app/services/CheckCal1DlgC.h"

#include "app/services/CogoMsgBoxTable.h"

CheckCal1DlgC::CheckCal1DlgC() : TableMsgBoxC(cogoMsgBoxTable().get(BOX_ID))
{}

CheckCal1DlgC::~CheckCal1DlgC() = default;
