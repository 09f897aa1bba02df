/*
 * Fills the box from row 12515 of the program's message table, with one button.
 */
#include "app/programs/roads/road3d/Road3DOnlyPosValuesDlgC.h"

#include "app/programs/roads/road3d/Road3DMsgBoxTable.h"

Road3DOnlyPosValuesDlgC::Road3DOnlyPosValuesDlgC() : TableMsgBoxC(road3DMsgBoxTable().get(BOX_ID)) {}

Road3DOnlyPosValuesDlgC::~Road3DOnlyPosValuesDlgC() = default;
