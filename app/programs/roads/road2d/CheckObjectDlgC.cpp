/*
 * Looks its definition up in the shared box table by BOX_ID.
 */
#include "app/programs/roads/road2d/CheckObjectDlgC.h"

#include "app/programs/roads/road2d/Road2DMsgBoxTable.h"

CheckObjectDlgC::CheckObjectDlgC() : TableMsgBoxC(road2DMsgBoxTable().get(BOX_ID)) {}

CheckObjectDlgC::~CheckObjectDlgC() = default;
