/*
 * Builds a message box from one constant row; everything it does comes from the base.
 */
#include "app/data/search/DamDataSavedDlgC.h"

namespace
{
const MsgBoxRowT DAMDATASAVED_ROW = {7050, 2, {2, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}};
} // namespace

DamDataSavedDlgC::DamDataSavedDlgC() : TableMsgBoxC(DAMDATASAVED_ROW)
{}

DamDataSavedDlgC::~DamDataSavedDlgC() = default;
