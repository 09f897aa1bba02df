/*
 * Builds a fixed message box from entry BOX_ID of the tie and area table.
 */
#include "app/programs/survey/MlnDataSavedDlgC.h"

#include "app/programs/survey/TieAreaMsgBoxTable.h"

MlnDataSavedDlgC::MlnDataSavedDlgC() : TableMsgBoxC(tieAreaMsgBoxTable().get(BOX_ID))
{}

MlnDataSavedDlgC::~MlnDataSavedDlgC() = default;
