/*
 * Fills the box from row 12500 of the message table, with one button.
 */
#include "app/programs/roads/road3d/Road3DStakeInfoDlgC.h"

#include "app/programs/roads/road3d/Road3DMsgBoxTable.h"

Road3DStakeInfoDlgC::Road3DStakeInfoDlgC() : TableMsgBoxC(road3DMsgBoxTable().get(BOX_ID)) {}

Road3DStakeInfoDlgC::~Road3DStakeInfoDlgC() = default;
