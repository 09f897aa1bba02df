/*
 * Builds the message box from row 1500 of the table.
 */
#include "app/menus/MnuCf1DlgC.h"

#include "app/menus/MenuMsgBoxTable.h"

MnuCf1DlgC::MnuCf1DlgC() : TableMsgBoxC(menuMsgBoxTable().get(1500))
{}

MnuCf1DlgC::~MnuCf1DlgC() = default;
