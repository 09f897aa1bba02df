#include "app/menus/MnuUSBLostDlgC.h"

#include "app/menus/MenuMsgBoxTable.h"

MnuUSBLostDlgC::MnuUSBLostDlgC() : TableMsgBoxC(menuMsgBoxTable().get(1560))
{}

MnuUSBLostDlgC::~MnuUSBLostDlgC() = default;
