/*
 * Builds a fixed message box from entry BOX_ID of the tie and area table.
 */
#include "app/programs/survey/MaxPointsReachedDlgC.h"

#include "app/programs/survey/TieAreaMsgBoxTable.h"

MaxPointsReachedDlgC::MaxPointsReachedDlgC() : TableMsgBoxC(tieAreaMsgBoxTable().get(BOX_ID))
{}

MaxPointsReachedDlgC::~MaxPointsReachedDlgC() = default;
