/*
 * Builds the message box from the table entry that belongs to BOX_ID.
 */
#include "app/programs/roads/road3d/InvalidChainageDlgC.h"

#include "app/programs/roads/road3d/Road3DMsgBoxTable.h"

InvalidChainageDlgC::InvalidChainageDlgC() : TableMsgBoxC(road3DMsgBoxTable().get(BOX_ID)) {}

InvalidChainageDlgC::~InvalidChainageDlgC() = default;
