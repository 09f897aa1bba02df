/*
 * Message box 12610, whose content comes from the shared box table.
 */
#include "app/programs/roads/road3d/Road3DDelAlgnDlgC.h"

#include "app/programs/roads/road3d/Road3DMsgBoxTable.h"

Road3DDelAlgnDlgC::Road3DDelAlgnDlgC() : TableMsgBoxC(road3DMsgBoxTable().get(BOX_ID)) {}

Road3DDelAlgnDlgC::~Road3DDelAlgnDlgC() = default;
