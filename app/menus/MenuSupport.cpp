#include "app/menus/MenuSupport.h"

#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/DialogWidgetIC.h"
#include "app/framework/NopCmdC.h"
#include "app/services/IndividualInfoMsgBoxC.h"

CommandC* makeApplStartCommand(ApplicationC* application)
{
    if (application == nullptr)
        return nullptr;
    auto* command = new ApplCmdC();
    command->setOperation(application, APPL_OP_START);
    return command;
}

void showNotAvailableBox(TEXT_ID entryName)
{
    FixStringT title;
    FixStringT line;
    const FixStringT none;
    title.loadTextChecked(entryName);
    line.loadTextChecked(MENU_NOT_AVAILABLE_TEXT);
    IndividualInfoMsgBoxC box(title, line, none, none, none, none);
    box.run();
}

CommandC* startOrNotAvailable(ApplicationC* application, TEXT_ID entryName)
{
    if (CommandC* command = makeApplStartCommand(application))
        return command;
    showNotAvailableBox(entryName);
    return new NopCmdC();
}

void beepAndNop(CommandC*& command)
{
    devBeepAlarm();
    delete command;
    command = new NopCmdC();
}

bool focusAdgetOf(DialogAdgC& dialog, std::int16_t adgetId)
{
    DialogWidgetIC* widget = dialog.getDialogWidget();
    return widget != nullptr && widget->focusById(adgetId);
}
