/*
 * Builds its box from a constant row held here rather than looked up in a shared table.
 */
#include "app/services/DamNoDataFoundDlgC.h"

namespace
{
const MsgBoxRowT DAMNODATAFOUND_ROW = {7070, 7071, {7072, 2, 2, 2}, 800, MsgBoxRowT::BEEP_NONE, {2, 2, 2, 2, 2}};
} // namespace

DamNoDataFoundDlgC::DamNoDataFoundDlgC() : TableMsgBoxC(DAMNODATAFOUND_ROW)
{}

DamNoDataFoundDlgC::~DamNoDataFoundDlgC() = default;
