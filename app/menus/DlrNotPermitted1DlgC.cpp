/*
 * Takes its whole content from entry 3120 of the function-key message table.
 */
#include "app/menus/DlrNotPermitted1DlgC.h"

#include "app/menus/FncMsgBoxTable.h"

DlrNotPermitted1DlgC::DlrNotPermitted1DlgC() : TableMsgBoxC(fncMsgBoxTable().get(3120))
{}

DlrNotPermitted1DlgC::~DlrNotPermitted1DlgC() = default;
