/*
 * Takes its whole content from entry 3130 of the function-key message table.
 */
#include "app/menus/DlrNotPermitted2DlgC.h"

#include "app/menus/FncMsgBoxTable.h"

DlrNotPermitted2DlgC::DlrNotPermitted2DlgC() : TableMsgBoxC(fncMsgBoxTable().get(3130))
{}

DlrNotPermitted2DlgC::~DlrNotPermitted2DlgC() = default;
