/*
 * Builds the box from its entry in the Road 2D table.
 */
#include "app/programs/roads/road2d/CheckDistDlgC.h"

#include "app/programs/roads/road2d/Road2DMsgBoxTable.h"

CheckDistDlgC::CheckDistDlgC() : TableMsgBoxC(road2DMsgBoxTable().get(BOX_ID)) {}

CheckDistDlgC::~CheckDistDlgC() = default;
