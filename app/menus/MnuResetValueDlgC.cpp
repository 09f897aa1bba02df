/*
 * Builds the box by passing entry 1590 to its TableMsgBoxC base.
 */
#include "app/menus/MnuResetValueDlgC.h"

#include "app/menus/MenuMsgBoxTable.h"

MnuResetValueDlgC::MnuResetValueDlgC() : TableMsgBoxC(menuMsgBoxTable().get(1590))
{}

MnuResetValueDlgC::~MnuResetValueDlgC() = default;
