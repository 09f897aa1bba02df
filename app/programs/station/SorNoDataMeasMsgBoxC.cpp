/*
 * Its behaviour comes from the orientation table entry stored under its BOX_ID.
 */
#include "app/programs/station/SorNoDataMeasMsgBoxC.h"

#include "app/programs/station/OrientationMsgBoxTable.h"

SorNoDataMeasMsgBoxC::SorNoDataMeasMsgBoxC() : TableMsgBoxC(orientationMsgBoxTable().get(BOX_ID))
{}

SorNoDataMeasMsgBoxC::~SorNoDataMeasMsgBoxC() = default;
