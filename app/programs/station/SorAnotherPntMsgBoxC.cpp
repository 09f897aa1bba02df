/*
 * Hands the base class the entry that the orientation table holds under BOX_ID.
 */
#include "app/programs/station/SorAnotherPntMsgBoxC.h"

#include "app/programs/station/OrientationMsgBoxTable.h"

SorAnotherPntMsgBoxC::SorAnotherPntMsgBoxC() : TableMsgBoxC(orientationMsgBoxTable().get(BOX_ID))
{}

SorAnotherPntMsgBoxC::~SorAnotherPntMsgBoxC() = default;
