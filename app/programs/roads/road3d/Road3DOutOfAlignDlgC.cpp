/*
 * Fills the box from row 12625 of the message table, with two buttons.
 */
#include "app/programs/roads/road3d/Road3DOutOfAlignDlgC.h"

#include "app/programs/roads/road3d/Road3DMsgBoxTable.h"

Road3DOutOfAlignDlgC::Road3DOutOfAlignDlgC() : TableMsgBoxC(road3DMsgBoxTable().get(BOX_ID)) {}

Road3DOutOfAlignDlgC::~Road3DOutOfAlignDlgC() = default;
