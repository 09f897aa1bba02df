/*
 * Takes the row for BOX_ID from the stake-out table to set up the box.
 */
#include "app/programs/survey/StoErrorManualEntryDlgC.h"

#include "app/programs/survey/StakeoutMsgBoxTable.h"

StoErrorManualEntryDlgC::StoErrorManualEntryDlgC() : TableMsgBoxC(stakeoutMsgBoxTable().get(BOX_ID))
{}

StoErrorManualEntryDlgC::~StoErrorManualEntryDlgC() = default;
