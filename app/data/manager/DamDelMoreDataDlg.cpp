/*
 * Hands entry 7040 of the message box table to the base box.
 */
#include "app/data/manager/DamDelMoreDataDlg.h"

#include "app/services/DamMsgBoxTable.h"

DamDelMoreDataDlg::DamDelMoreDataDlg() : TableMsgBoxC(damMsgBoxTable().get(7040))
{}

DamDelMoreDataDlg::~DamDelMoreDataDlg() = default;
