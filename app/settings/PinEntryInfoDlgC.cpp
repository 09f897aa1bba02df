/*
 * A message box built from its table entry; setEntriesLeft fills field 0 and is called before run.
 */
#include "app/settings/PinEntryInfoDlgC.h"

#include "app/settings/SettingsMsgBoxTable.h"

PinEntryInfoDlgC::PinEntryInfoDlgC() : TableMsgBoxC(settingsMsgBoxTable().get(BOX_ID))
{}

PinEntryInfoDlgC::~PinEntryInfoDlgC() = default;

void PinEntryInfoDlgC::setEntriesLeft(std::int32_t left)
{
    setFieldNumber(0, left);
}
