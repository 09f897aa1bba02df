/*
 * Builds the box by passing entry 1645 to its TableMsgBoxC base.
 */
#include "app/menus/MnuFormIntDoneDlgC.h"

#include "app/menus/MenuMsgBoxTable.h"

MnuFormIntDoneDlgC::MnuFormIntDoneDlgC() : TableMsgBoxC(menuMsgBoxTable().get(1645))
{}

MnuFormIntDoneDlgC::~MnuFormIntDoneDlgC() = default;
