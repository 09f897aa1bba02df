/*
 * Builds its message box from the BOX_ID entry of the table.
 */
#include "app/programs/roads/road3d/CheckObjDlgC.h"

#include "app/programs/roads/road3d/Road3DMsgBoxTable.h"

CheckObjDlgC::CheckObjDlgC() : TableMsgBoxC(road3DMsgBoxTable().get(BOX_ID)) {}

CheckObjDlgC::~CheckObjDlgC() = default;
