/*
 * Builds message box 6480 and appends the current battery level to its first text field.
 */
#include "app/services/DTXDiscDlgC.h"

#include "app/framework/DevFacade.h"
#include "app/services/SystemMsgBoxTable.h"

DTXDiscDlgC::DTXDiscDlgC() : TableMsgBoxC(systemMsgBoxTable().get(6480))
{
    // A battery value of 57 adds ": 57%" to the text.
    short battery = 0;
    devGetStatus(90, battery);
    FixStringT& text = fieldText(0);
    text.loadText(6480);
    FixStringT level;
    level.format(": %d%%", static_cast<int>(battery));
    text.append(level);
}

DTXDiscDlgC::~DTXDiscDlgC() = default;
