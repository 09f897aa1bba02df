/*
 * Builds message box 1950 from its entry in the settings table.
 */
#include "app/settings/EsuSaveDlgC.h"

#include "app/settings/SettingsMsgBoxTable.h"

EsuSaveDlgC::EsuSaveDlgC() : TableMsgBoxC(settingsMsgBoxTable().get(BOX_ID))
{}

EsuSaveDlgC::~EsuSaveDlgC() = default;
