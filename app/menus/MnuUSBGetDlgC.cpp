#include "app/menus/MnuUSBGetDlgC.h"

#include "app/menus/MenuMsgBoxTable.h"

MnuUSBGetDlgC::MnuUSBGetDlgC() : TableMsgBoxC(menuMsgBoxTable().get(1540))
{}

MnuUSBGetDlgC::~MnuUSBGetDlgC() = default;
