/*
 * Fills the box from row 12675 of the program's message table, with one button.
 */
#include "app/programs/roads/road3d/Road3DInclOutOfRangeDlgC.h"

#include "app/programs/roads/road3d/Road3DMsgBoxTable.h"

Road3DInclOutOfRangeDlgC::Road3DInclOutOfRangeDlgC() : TableMsgBoxC(road3DMsgBoxTable().get(BOX_ID)) {}

Road3DInclOutOfRangeDlgC::~Road3DInclOutOfRangeDlgC() = default;
