/*
 * Hands the base class entry 5145 of the shared box table.
 */
#include "app/programs/height/HgtWarning4DlgC.h"

#include "app/programs/height/HeightMsgBoxTable.h"

HgtWarning4DlgC::HgtWarning4DlgC() : TableMsgBoxC(heightMsgBoxTable().get(BOX_ID))
{}

HgtWarning4DlgC::~HgtWarning4DlgC() = default;
