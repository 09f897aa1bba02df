/*
 * Builds the box from the height message table's entry for BOX_ID.
 */
#include "app/programs/height/RehRecordDlgC.h"

#include "app/programs/height/HeightMsgBoxTable.h"

RehRecordDlgC::RehRecordDlgC() : TableMsgBoxC(heightMsgBoxTable().get(BOX_ID))
{}

RehRecordDlgC::~RehRecordDlgC() = default;
