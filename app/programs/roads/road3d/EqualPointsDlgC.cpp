/*
 * Takes box 12175 from the road 3D table; TableMsgBoxC does the rest.
 */
#include "app/programs/roads/road3d/EqualPointsDlgC.h"

#include "app/programs/roads/road3d/Road3DMsgBoxTable.h"

EqualPointsDlgC::EqualPointsDlgC() : TableMsgBoxC(road3DMsgBoxTable().get(BOX_ID)) {}

EqualPointsDlgC::~EqualPointsDlgC() = default;
