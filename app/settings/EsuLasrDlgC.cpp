/*
 * Builds the message box from the settings table's entry for BOX_ID.
 */
#include "app/settings/EsuLasrDlgC.h"

#include "app/settings/SettingsMsgBoxTable.h"

EsuLasrDlgC::EsuLasrDlgC() : TableMsgBoxC(settingsMsgBoxTable().get(BOX_ID))
{}

EsuLasrDlgC::~EsuLasrDlgC() = default;
