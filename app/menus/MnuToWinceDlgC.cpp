/*
 * Builds the box by passing entry 21400 to its TableMsgBoxC base.
 */
#include "app/menus/MnuToWinceDlgC.h"

#include "app/menus/MenuMsgBoxTable.h"

MnuToWinceDlgC::MnuToWinceDlgC() : TableMsgBoxC(menuMsgBoxTable().get(21400))
{}

MnuToWinceDlgC::~MnuToWinceDlgC() = default;
