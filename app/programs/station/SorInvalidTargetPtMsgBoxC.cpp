/*
 * Selects its entry in the orientation table by BOX_ID for the base class.
 */
#include "app/programs/station/SorInvalidTargetPtMsgBoxC.h"

#include "app/programs/station/OrientationMsgBoxTable.h"

SorInvalidTargetPtMsgBoxC::SorInvalidTargetPtMsgBoxC() : TableMsgBoxC(orientationMsgBoxTable().get(BOX_ID))
{}

SorInvalidTargetPtMsgBoxC::~SorInvalidTargetPtMsgBoxC() = default;
