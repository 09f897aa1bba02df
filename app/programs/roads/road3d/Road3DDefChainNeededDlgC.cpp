/*
 * Message box 12690, built from its entry in the road program's box table.
 */
#include "app/programs/roads/road3d/Road3DDefChainNeededDlgC.h"

#include "app/programs/roads/road3d/Road3DMsgBoxTable.h"

Road3DDefChainNeededDlgC::Road3DDefChainNeededDlgC() : TableMsgBoxC(road3DMsgBoxTable().get(BOX_ID)) {}

Road3DDefChainNeededDlgC::~Road3DDefChainNeededDlgC() = default;
