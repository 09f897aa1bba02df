/*
 * Looks up the box's entry under BOX_ID in the height message table.
 */
#include "app/programs/height/OCNErrInfoC.h"

#include "app/programs/height/HeightMsgBoxTable.h"

OCNErrInfoC::OCNErrInfoC() : TableMsgBoxC(heightMsgBoxTable().get(BOX_ID))
{}

OCNErrInfoC::~OCNErrInfoC() = default;
