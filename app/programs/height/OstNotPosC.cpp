/*
 * Gets the box's contents by number from the shared height table.
 */
#include "app/programs/height/OstNotPosC.h"

#include "app/programs/height/HeightMsgBoxTable.h"

OstNotPosC::OstNotPosC() : TableMsgBoxC(heightMsgBoxTable().get(BOX_ID))
{}

OstNotPosC::~OstNotPosC() = default;
