/*
 * Builds the message box from the table entry that belongs to BOX_ID.
 */
#include "app/programs/roads/road3d/Road3DAlignExistsDlgC.h"

#include "app/programs/roads/road3d/Road3DMsgBoxTable.h"

Road3DAlignExistsDlgC::Road3DAlignExistsDlgC() : TableMsgBoxC(road3DMsgBoxTable().get(BOX_ID)) {}

Road3DAlignExistsDlgC::~Road3DAlignExistsDlgC() = default;
