/*
 * Passes the table entry found under BOX_ID to the base class.
 */
#include "app/programs/station/SorExitMsgBoxC.h"

#include "app/programs/station/OrientationMsgBoxTable.h"

SorExitMsgBoxC::SorExitMsgBoxC() : TableMsgBoxC(orientationMsgBoxTable().get(BOX_ID))
{}

SorExitMsgBoxC::~SorExitMsgBoxC() = default;
