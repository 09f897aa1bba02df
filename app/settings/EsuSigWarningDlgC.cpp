/*
 * Builds message box 1960 from its entry in the settings table.
 */
#include "app/settings/EsuSigWarningDlgC.h"

#include "app/settings/SettingsMsgBoxTable.h"

EsuSigWarningDlgC::EsuSigWarningDlgC() : TableMsgBoxC(settingsMsgBoxTable().get(BOX_ID))
{}

EsuSigWarningDlgC::~EsuSigWarningDlgC() = default;
