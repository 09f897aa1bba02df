/*
 * Configures a table-driven message box with entry 5150 at construction.
 */
#include "app/programs/height/HgtWarning5DlgC.h"

#include "app/programs/height/HeightMsgBoxTable.h"

HgtWarning5DlgC::HgtWarning5DlgC() : TableMsgBoxC(heightMsgBoxTable().get(BOX_ID))
{}

HgtWarning5DlgC::~HgtWarning5DlgC() = default;
