/*
 * Hands row 31286 of the program's box table to the base.
 */
#include "app/programs/iproad/RodNoMeasureMsgBoxC.h"

#include "app/programs/iproad/RodMsgBoxTable.h"

RodNoMeasureMsgBoxC::RodNoMeasureMsgBoxC() : TableMsgBoxC(rodMsgBoxTable().get(BOX_ID)) {}

RodNoMeasureMsgBoxC::~RodNoMeasureMsgBoxC() = default;
