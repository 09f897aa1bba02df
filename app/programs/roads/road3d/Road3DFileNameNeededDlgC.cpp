/*
 * Fills the box from row 12510 of the program's message table, with one button.
 */
#include "app/programs/roads/road3d/Road3DFileNameNeededDlgC.h"

#include "app/programs/roads/road3d/Road3DMsgBoxTable.h"

Road3DFileNameNeededDlgC::Road3DFileNameNeededDlgC() : TableMsgBoxC(road3DMsgBoxTable().get(BOX_ID)) {}

Road3DFileNameNeededDlgC::~Road3DFileNameNeededDlgC() = default;
