/*
 * Builds the box by passing entry 1595 to its TableMsgBoxC base.
 */
#include "app/menus/MnuResetAllDlgC.h"

#include "app/menus/MenuMsgBoxTable.h"

MnuResetAllDlgC::MnuResetAllDlgC() : TableMsgBoxC(menuMsgBoxTable().get(1595))
{}

MnuResetAllDlgC::~MnuResetAllDlgC() = default;
