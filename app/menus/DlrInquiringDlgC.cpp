/*
 * Takes its whole content from entry 3100 of the message table.
 */
#include "app/menus/DlrInquiringDlgC.h"

#include "app/menus/FncMsgBoxTable.h"

DlrInquiringDlgC::DlrInquiringDlgC() : TableMsgBoxC(fncMsgBoxTable().get(3100))
{}

DlrInquiringDlgC::~DlrInquiringDlgC() = default;
