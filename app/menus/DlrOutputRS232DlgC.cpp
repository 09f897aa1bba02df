/*
 * Takes its whole content from entry 3140 of the message table.
 */
#include "app/menus/DlrOutputRS232DlgC.h"

#include "app/menus/FncMsgBoxTable.h"

DlrOutputRS232DlgC::DlrOutputRS232DlgC() : TableMsgBoxC(fncMsgBoxTable().get(3140))
{}

DlrOutputRS232DlgC::~DlrOutputRS232DlgC() = default;
