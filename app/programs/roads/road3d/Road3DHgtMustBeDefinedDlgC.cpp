/*
 * Fills the box from row 12680 of the message table, which gives it two buttons.
 */
#include "app/programs/roads/road3d/Road3DHgtMustBeDefinedDlgC.h"

#include "app/programs/roads/road3d/Road3DMsgBoxTable.h"

Road3DHgtMustBeDefinedDlgC::Road3DHgtMustBeDefinedDlgC() : TableMsgBoxC(road3DMsgBoxTable().get(BOX_ID)) {}

Road3DHgtMustBeDefinedDlgC::~Road3DHgtMustBeDefinedDlgC() = default;
