/*
 * Builds the box by passing entry 1490 to its TableMsgBoxC base, which does the rest.
 */
#include "app/menus/MnuResetCommunicationParameterDlgC.h"

#include "app/menus/MenuMsgBoxTable.h"

MnuResetCommunicationParameterDlgC::MnuResetCommunicationParameterDlgC() : TableMsgBoxC(menuMsgBoxTable().get(1490))
{}

MnuResetCommunicationParameterDlgC::~MnuResetCommunicationParameterDlgC() = default;
