#include "app/menus/MnuW1DlgC.h"

#include "app/menus/MenuMsgBoxTable.h"

MnuW1DlgC::MnuW1DlgC() : TableMsgBoxC(menuMsgBoxTable().get(1530))
{}

MnuW1DlgC::~MnuW1DlgC() = default;
