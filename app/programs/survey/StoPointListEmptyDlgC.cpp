/*
 * Takes the row for BOX_ID from the stake-out table for the base.
 */
#include "app/programs/survey/StoPointListEmptyDlgC.h"

#include "app/programs/survey/StakeoutMsgBoxTable.h"

StoPointListEmptyDlgC::StoPointListEmptyDlgC() : TableMsgBoxC(stakeoutMsgBoxTable().get(BOX_ID))
{}

StoPointListEmptyDlgC::~StoPointListEmptyDlgC() = default;
