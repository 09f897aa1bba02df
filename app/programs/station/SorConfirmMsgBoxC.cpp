/*
 * Takes its table entry by BOX_ID; the base class does the rest.
 */
#include "app/programs/station/SorConfirmMsgBoxC.h"

#include "app/programs/station/OrientationMsgBoxTable.h"

SorConfirmMsgBoxC::SorConfirmMsgBoxC() : TableMsgBoxC(orientationMsgBoxTable().get(BOX_ID))
{}

SorConfirmMsgBoxC::~SorConfirmMsgBoxC() = default;
