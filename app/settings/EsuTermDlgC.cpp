/*
 * Hands the entry of settingsMsgBoxTable() for box 1940 to TableMsgBoxC.
 */
#include "app/settings/EsuTermDlgC.h"

#include "app/settings/SettingsMsgBoxTable.h"

EsuTermDlgC::EsuTermDlgC() : TableMsgBoxC(settingsMsgBoxTable().get(BOX_ID))
{}

EsuTermDlgC::~EsuTermDlgC() = default;
