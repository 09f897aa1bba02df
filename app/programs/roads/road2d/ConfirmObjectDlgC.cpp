/*
 * Fetches its definition from the Road 2D message box table by id.
 */
#include "app/programs/roads/road2d/ConfirmObjectDlgC.h"

#include "app/programs/roads/road2d/Road2DMsgBoxTable.h"

ConfirmObjectDlgC::ConfirmObjectDlgC() : TableMsgBoxC(road2DMsgBoxTable().get(BOX_ID)) {}

ConfirmObjectDlgC::~ConfirmObjectDlgC() = default;
