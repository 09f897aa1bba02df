/*
 * Builds the box by passing entry 1510 to its TableMsgBoxC base.
 */
#include "app/menus/MnuT1DlgC.h"

#include "app/menus/MenuMsgBoxTable.h"

MnuT1DlgC::MnuT1DlgC() : TableMsgBoxC(menuMsgBoxTable().get(1510))
{}

MnuT1DlgC::~MnuT1DlgC() = default;
