/*
 * Fetches the box's entry from the height message table by BOX_ID.
 */
#include "app/programs/height/O3dOverLimDlgC.h"

#include "app/programs/height/HeightMsgBoxTable.h"

O3dOverLimDlgC::O3dOverLimDlgC() : TableMsgBoxC(heightMsgBoxTable().get(BOX_ID))
{}

O3dOverLimDlgC::~O3dOverLimDlgC() = default;
