/*
 * Looks up entry 5155 and leaves the behaviour to TableMsgBoxC.
 */
#include "app/programs/height/HgtWarning6DlgC.h"

#include "app/programs/height/HeightMsgBoxTable.h"

HgtWarning6DlgC::HgtWarning6DlgC() : TableMsgBoxC(heightMsgBoxTable().get(BOX_ID))
{}

HgtWarning6DlgC::~HgtWarning6DlgC() = default;
