/*
 * Each constructor looks up the row of its BOX_ID in a message table and hands it to TableMsgBoxC,
 * so the classes differ only in their id and in which table they ask.
 */
#include "app/programs/reference/RLiMsgBoxes.h"

#include "app/programs/reference/RLiMsgBoxTable.h"
#include "app/programs/reference/plane/RepMsgBoxTable.h"

RLiErrBaseLineDlgC::RLiErrBaseLineDlgC() : TableMsgBoxC(rliMsgBoxTable().get(BOX_ID))
{}

// The rows of rliMsgBoxTable() hold no 5730, so this lookup has to go to the plane's table.
RLiErrCoordInpDlgC::RLiErrCoordInpDlgC() : TableMsgBoxC(repMsgBoxTable().get(BOX_ID))
{}

RLiMsgStoreResDlgC::RLiMsgStoreResDlgC() : TableMsgBoxC(rliMsgBoxTable().get(BOX_ID))
{}

Err2REFARCDlgC::Err2REFARCDlgC() : TableMsgBoxC(rliMsgBoxTable().get(BOX_ID))
{}

RLiArcDefinErrDlg::RLiArcDefinErrDlg() : TableMsgBoxC(rliMsgBoxTable().get(BOX_ID))
{}

RliMsgLongEntryDlgC::RliMsgLongEntryDlgC() : TableMsgBoxC(rliMsgBoxTable().get(BOX_ID))
{}

RliMsgInvalidDataDlgC::RliMsgInvalidDataDlgC() : TableMsgBoxC(rliMsgBoxTable().get(BOX_ID))
{}

RLiMsgNoEntryDlgC::RLiMsgNoEntryDlgC() : TableMsgBoxC(rliMsgBoxTable().get(BOX_ID))
{}
