/*
 * Hands the base class the table entry with this box's number.
 */
#include "app/programs/height/OstRecResultC.h"

#include "app/programs/height/HeightMsgBoxTable.h"

OstRecResultC::OstRecResultC() : TableMsgBoxC(heightMsgBoxTable().get(BOX_ID))
{}

OstRecResultC::~OstRecResultC() = default;
