/*
 * Fills the box from row 12670 of the message table, with one button.
 */
#include "app/programs/roads/road3d/Road3DNoDistDlgC.h"

#include "app/programs/roads/road3d/Road3DMsgBoxTable.h"

Road3DNoDistDlgC::Road3DNoDistDlgC() : TableMsgBoxC(road3DMsgBoxTable().get(BOX_ID)) {}

Road3DNoDistDlgC::~Road3DNoDistDlgC() = default;
