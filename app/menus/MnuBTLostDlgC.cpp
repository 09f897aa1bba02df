/*
 * Builds the box and reads the peer's name once, with no refresh timer.
 */
#include "app/menus/MnuBTLostDlgC.h"

#include "app/menus/MenuMsgBoxTable.h"
#include "app/menus/MnuBTGetDlgC.h"

MnuBTLostDlgC::MnuBTLostDlgC() : TableMsgBoxC(menuMsgBoxTable().get(1570))
{
    MnuBTGetDlgC::loadPeerName(fieldText(0));
}

MnuBTLostDlgC::~MnuBTLostDlgC() = default;
