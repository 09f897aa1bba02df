/*
 * Fills the box from row 12620 of the message table, with one button and the alarm.
 */
#include "app/programs/roads/road3d/Road3DNoAlignExistsDlgC.h"

#include "app/programs/roads/road3d/Road3DMsgBoxTable.h"

Road3DNoAlignExistsDlgC::Road3DNoAlignExistsDlgC() : TableMsgBoxC(road3DMsgBoxTable().get(BOX_ID)) {}

Road3DNoAlignExistsDlgC::~Road3DNoAlignExistsDlgC() = default;
