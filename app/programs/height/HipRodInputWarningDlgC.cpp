/*
 * Builds the box from entry 3265 of the height message table.
 */
#include "app/programs/height/HipRodInputWarningDlgC.h"

#include "app/programs/height/HeightMsgBoxTable.h"

HipRodInputWarningDlgC::HipRodInputWarningDlgC() : TableMsgBoxC(heightMsgBoxTable().get(BOX_ID))
{}

HipRodInputWarningDlgC::~HipRodInputWarningDlgC() = default;
