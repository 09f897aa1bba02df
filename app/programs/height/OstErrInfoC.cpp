/*
 * Takes the box's contents from the height programs' shared message table.
 */
#include "app/programs/height/OstErrInfoC.h"

#include "app/programs/height/HeightMsgBoxTable.h"

OstErrInfoC::OstErrInfoC() : TableMsgBoxC(heightMsgBoxTable().get(BOX_ID))
{}

OstErrInfoC::~OstErrInfoC() = default;
