/*
 * Builds the box from entry 3255 of the height message table.
 */
#include "app/programs/height/HipRecResultC.h"

#include "app/programs/height/HeightMsgBoxTable.h"

HipRecResultC::HipRecResultC() : TableMsgBoxC(heightMsgBoxTable().get(BOX_ID))
{}

HipRecResultC::~HipRecResultC() = default;
