/*
 * Looks up its BOX_ID in the COGO table; no fields are filled.
 */
#include "app/services/COGOBadCrdDlgC.h"

#include "app/services/CogoMsgBoxTable.h"

COGOBadCrdDlgC::COGOBadCrdDlgC() : TableMsgBoxC(cogoMsgBoxTable().get(BOX_ID))
{}

COGOBadCrdDlgC::~COGOBadCrdDlgC() = default;
