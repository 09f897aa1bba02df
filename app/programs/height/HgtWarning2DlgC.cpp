/*
 * Takes its whole definition from entry 5135 of the shared table.
 */
#include "app/programs/height/HgtWarning2DlgC.h"

#include "app/programs/height/HeightMsgBoxTable.h"

HgtWarning2DlgC::HgtWarning2DlgC() : TableMsgBoxC(heightMsgBoxTable().get(BOX_ID))
{}

HgtWarning2DlgC::~HgtWarning2DlgC() = default;
