#include "app/services/MeasuringDlgSupport.h"

#include <cstdint>

#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserDialogAdgC.h"

namespace
{
constexpr unsigned short MEASURING_EDM_MODE = 161;
} // namespace

MeasuringEventT measuringEventOf(UserDialogAdgC& dialog, EventC* event, CommandC*& command)
{
    const std::int32_t type = event != nullptr ? event->getType() : UI_EVENT_NONE;
    if (type != UI_EVENT_KEY && type != UI_EVENT_MEASUREMENT)
    {
        dialog.UserDialogAdgC::handleEvent(event, command);
        return MEASURING_DONE;
    }
    if (EventHandlerC* next = dialog.getNextHandler())
        next->handleEvent(event, command);
    if (type == UI_EVENT_MEASUREMENT)
        return MEASURING_MEASUREMENT;
    if (command != nullptr)
        return MEASURING_NONE;
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    const std::int32_t code = key != nullptr ? key->getKeyCode() : 0;
    if (code == KEY_TRIGGER_2)
        return MEASURING_TRIGGER_2;
    if (code == KEY_TRIGGER_1)
        return MEASURING_TRIGGER_1;
    return MEASURING_KEY;
}

void measuringFinish(UserDialogAdgC& dialog, MeasuringEventT what, CommandC*& command)
{
    if (what == MEASURING_DONE)
        return;
    if (what == MEASURING_MEASUREMENT && command == nullptr)
        command = new NopCmdC();
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(&dialog);
    dialog.filterCommand(command);
}

bool edmTracking()
{
    const short mode = devGetStatusOr(MEASURING_EDM_MODE, 0);
    return mode == 5 || mode == 9;
}
