/*
 * Takes its whole content from entry 3110 of the message table.
 */
#include "app/menus/DlrConfirmationDlgC.h"

#include "app/menus/FncMsgBoxTable.h"

DlrConfirmationDlgC::DlrConfirmationDlgC() : TableMsgBoxC(fncMsgBoxTable().get(3110))
{}

DlrConfirmationDlgC::~DlrConfirmationDlgC() = default;
