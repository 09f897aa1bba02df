#include "app/menus/QteSetIRDlgC.h"

#include "app/menus/MenuMsgBoxTable.h"

QteSetIRDlgC::QteSetIRDlgC() : TableMsgBoxC(menuMsgBoxTable().get(5920))
{}

QteSetIRDlgC::~QteSetIRDlgC() = default;
