#include "app/menus/QteSetRLDlgC.h"

#include "app/menus/MenuMsgBoxTable.h"

QteSetRLDlgC::QteSetRLDlgC() : TableMsgBoxC(menuMsgBoxTable().get(5930))
{}

QteSetRLDlgC::~QteSetRLDlgC() = default;
