/*
 * Each box fetches its table row by its own BOX_ID, so an id changed in the class must change in
 * the table as well.
 */
#include "app/programs/reference/plane/RepMsgBoxes.h"

#include "app/programs/reference/plane/RepMsgBoxTable.h"

RepMsgDefDlgC::RepMsgDefDlgC() : TableMsgBoxC(repMsgBoxTable().get(BOX_ID))
{}

RepMsgExitDlgC::RepMsgExitDlgC() : TableMsgBoxC(repMsgBoxTable().get(BOX_ID))
{}

RepMsgRecDlgC::RepMsgRecDlgC() : TableMsgBoxC(repMsgBoxTable().get(BOX_ID))
{}

RepErrCoordInpDlgC::RepErrCoordInpDlgC() : TableMsgBoxC(repMsgBoxTable().get(BOX_ID))
{}

RepMsgNotDefDlgC::RepMsgNotDefDlgC() : TableMsgBoxC(repMsgBoxTable().get(BOX_ID))
{}
