/*
 * Builds the box from entry 3260 of the height message table.
 */
#include "app/programs/height/HipNotActiveDlgC.h"

#include "app/programs/height/HeightMsgBoxTable.h"

HipNotActiveDlgC::HipNotActiveDlgC() : TableMsgBoxC(heightMsgBoxTable().get(BOX_ID))
{}

HipNotActiveDlgC::~HipNotActiveDlgC() = default;
