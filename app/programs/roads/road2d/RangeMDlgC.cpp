/*
 * Draws its contents from the table entry filed under BOX_ID.
 */
#include "app/programs/roads/road2d/RangeMDlgC.h"

#include "app/programs/roads/road2d/Road2DMsgBoxTable.h"

RangeMDlgC::RangeMDlgC() : TableMsgBoxC(road2DMsgBoxTable().get(BOX_ID)) {}

RangeMDlgC::~RangeMDlgC() = default;
