/*
 * Takes its whole layout from the entry for BOX_ID in the table.
 */
#include "app/programs/height/HgtFncInvalidDlgC.h"

#include "app/programs/height/HeightMsgBoxTable.h"

HgtFncInvalidDlgC::HgtFncInvalidDlgC() : TableMsgBoxC(heightMsgBoxTable().get(BOX_ID))
{}

HgtFncInvalidDlgC::~HgtFncInvalidDlgC() = default;
