/*
 * Gives the base the COGO table entry of BOX_ID and sets nothing itself.
 */
#include "app/services/COGOCalDlgC.h"

#include "app/services/CogoMsgBoxTable.h"

COGOCalDlgC::COGOCalDlgC() : TableMsgBoxC(cogoMsgBoxTable().get(BOX_ID))
{}

COGOCalDlgC::~COGOCalDlgC() = default;
