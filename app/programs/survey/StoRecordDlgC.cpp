/*
 * Sets up the box from its stake-out table row.
 */
#include "app/programs/survey/StoRecordDlgC.h"

#include "app/programs/survey/StakeoutMsgBoxTable.h"

StoRecordDlgC::StoRecordDlgC() : TableMsgBoxC(stakeoutMsgBoxTable().get(BOX_ID))
{}

StoRecordDlgC::~StoRecordDlgC() = default;
