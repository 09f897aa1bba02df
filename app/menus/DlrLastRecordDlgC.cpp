/*
 * Takes its whole content from entry 3150 of the message table.
 */
#include "app/menus/DlrLastRecordDlgC.h"

#include "app/menus/FncMsgBoxTable.h"

DlrLastRecordDlgC::DlrLastRecordDlgC() : TableMsgBoxC(fncMsgBoxTable().get(3150))
{}

DlrLastRecordDlgC::~DlrLastRecordDlgC() = default;
