/*
 * Fetches the COGO table entry of BOX_ID; no code here handles the closing.
 */
#include "app/services/COGORecordDlgC.h"

#include "app/services/CogoMsgBoxTable.h"

COGORecordDlgC::COGORecordDlgC() : TableMsgBoxC(cogoMsgBoxTable().get(BOX_ID))
{}

COGORecordDlgC::~COGORecordDlgC() = default;
