/*
 * Builds the message box from the settings table's entry for BOX_ID.
 */
#include "app/settings/EsuPrsCDlgC.h"

#include "app/settings/SettingsMsgBoxTable.h"

EsuPrsCDlgC::EsuPrsCDlgC() : TableMsgBoxC(settingsMsgBoxTable().get(BOX_ID))
{}

EsuPrsCDlgC::~EsuPrsCDlgC() = default;
