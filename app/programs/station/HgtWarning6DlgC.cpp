/*
 * Builds the message box from the table entry stored under BOX_ID.
 */
#include "app/programs/station/HgtWarning6DlgC.h"

#include "app/programs/station/OrientationMsgBoxTable.h"

HgtWarning6DlgC::HgtWarning6DlgC() : TableMsgBoxC(orientationMsgBoxTable().get(BOX_ID))
{}

HgtWarning6DlgC::~HgtWarning6DlgC() = default;
