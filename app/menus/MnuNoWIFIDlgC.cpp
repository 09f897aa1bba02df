/*
 * Builds the box by passing entry 22150 to its TableMsgBoxC base.
 */
#include "app/menus/MnuNoWIFIDlgC.h"

#include "app/menus/MenuMsgBoxTable.h"

MnuNoWIFIDlgC::MnuNoWIFIDlgC() : TableMsgBoxC(menuMsgBoxTable().get(22150))
{}

MnuNoWIFIDlgC::~MnuNoWIFIDlgC() = default;
