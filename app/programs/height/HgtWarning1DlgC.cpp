/*
 * Builds the box from the height programs' shared table, entry 5130.
 */
#include "app/programs/height/HgtWarning1DlgC.h"

#include "app/programs/height/HeightMsgBoxTable.h"

HgtWarning1DlgC::HgtWarning1DlgC() : TableMsgBoxC(heightMsgBoxTable().get(BOX_ID))
{}

HgtWarning1DlgC::~HgtWarning1DlgC() = default;
