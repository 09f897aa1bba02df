/*
 * Builds the box by passing entry 1640 to its TableMsgBoxC base.
 */
#include "app/menus/MnuFormIntConfDlgC.h"

#include "app/menus/MenuMsgBoxTable.h"

MnuFormIntConfDlgC::MnuFormIntConfDlgC() : TableMsgBoxC(menuMsgBoxTable().get(1640))
{}

MnuFormIntConfDlgC::~MnuFormIntConfDlgC() = default;
