/*
 * Looks up the box by its number in the height programs' message table.
 */
#include "app/programs/height/OstIdenticalPointMsgC.h"

#include "app/programs/height/HeightMsgBoxTable.h"

OstIdenticalPointMsgC::OstIdenticalPointMsgC() : TableMsgBoxC(heightMsgBoxTable().get(BOX_ID))
{}

OstIdenticalPointMsgC::~OstIdenticalPointMsgC() = default;
