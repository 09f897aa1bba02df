/*
 * Hands the table entry found under its BOX_ID to the table-driven base.
 */
#include "app/programs/station/SorMaxPointsMsgBoxC.h"

#include "app/programs/station/OrientationMsgBoxTable.h"

SorMaxPointsMsgBoxC::SorMaxPointsMsgBoxC() : TableMsgBoxC(orientationMsgBoxTable().get(BOX_ID))
{}

SorMaxPointsMsgBoxC::~SorMaxPointsMsgBoxC() = default;
