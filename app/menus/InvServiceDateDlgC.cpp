/*
 * Takes its whole content from entry 1660 of the menu message-box table.
 */
#include "app/menus/InvServiceDateDlgC.h"

#include "app/menus/MenuMsgBoxTable.h"

InvServiceDateDlgC::InvServiceDateDlgC() : TableMsgBoxC(menuMsgBoxTable().get(1660))
{}

InvServiceDateDlgC::~InvServiceDateDlgC() = default;
