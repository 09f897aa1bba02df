/*
 * Builds message box 1990 from its entry in the settings table.
 */
#include "app/settings/EsuResetDlgC.h"

#include "app/settings/SettingsMsgBoxTable.h"

EsuResetDlgC::EsuResetDlgC() : TableMsgBoxC(settingsMsgBoxTable().get(BOX_ID))
{}

EsuResetDlgC::~EsuResetDlgC() = default;
