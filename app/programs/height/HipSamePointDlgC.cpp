/*
 * Builds the box from entry 3250 of the height message table.
 */
#include "app/programs/height/HipSamePointDlgC.h"

#include "app/programs/height/HeightMsgBoxTable.h"

HipSamePointDlgC::HipSamePointDlgC() : TableMsgBoxC(heightMsgBoxTable().get(BOX_ID))
{}

HipSamePointDlgC::~HipSamePointDlgC() = default;
