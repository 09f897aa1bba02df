/*
 * Builds the box by passing entry 1520 to its TableMsgBoxC base.
 */
#include "app/menus/MnuT2DlgC.h"

#include "app/menus/MenuMsgBoxTable.h"

MnuT2DlgC::MnuT2DlgC() : TableMsgBoxC(menuMsgBoxTable().get(1520))
{}

MnuT2DlgC::~MnuT2DlgC() = default;
