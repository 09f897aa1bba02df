/*
 * Constructs the box from its BOX_ID entry in the height table.
 */
#include "app/programs/height/OCNRecResultC.h"

#include "app/programs/height/HeightMsgBoxTable.h"

OCNRecResultC::OCNRecResultC() : TableMsgBoxC(heightMsgBoxTable().get(BOX_ID))
{}

OCNRecResultC::~OCNRecResultC() = default;
