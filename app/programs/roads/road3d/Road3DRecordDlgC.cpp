/*
 * Fills the notice from row 12685 of the message table, without buttons.
 */
#include "app/programs/roads/road3d/Road3DRecordDlgC.h"

#include "app/programs/roads/road3d/Road3DMsgBoxTable.h"

Road3DRecordDlgC::Road3DRecordDlgC() : TableMsgBoxC(road3DMsgBoxTable().get(BOX_ID)) {}

Road3DRecordDlgC::~Road3DRecordDlgC() = default;
