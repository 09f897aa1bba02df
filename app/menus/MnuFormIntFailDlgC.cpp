/*
 * Builds the box by passing entry 1650 to its TableMsgBoxC base.
 */
#include "app/menus/MnuFormIntFailDlgC.h"

#include "app/menus/MenuMsgBoxTable.h"

MnuFormIntFailDlgC::MnuFormIntFailDlgC() : TableMsgBoxC(menuMsgBoxTable().get(1650))
{}

MnuFormIntFailDlgC::~MnuFormIntFailDlgC() = default;
