/*
 * Fills the box from row 12505 of the message table, which gives it two buttons.
 */
#include "app/programs/roads/road3d/Road3DSureToTerminateDlgC.h"

#include "app/programs/roads/road3d/Road3DMsgBoxTable.h"

Road3DSureToTerminateDlgC::Road3DSureToTerminateDlgC() : TableMsgBoxC(road3DMsgBoxTable().get(BOX_ID)) {}

Road3DSureToTerminateDlgC::~Road3DSureToTerminateDlgC() = default;
