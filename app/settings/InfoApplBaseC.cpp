/*
 * Runs one information dialog, which a derived class supplies through takeDialog(), and empties
 * the dialog stack at stop and destruction. Events pass through the base class first, and
 * refuseMeasuringKey() then looks at the command that came out of it.
 */
#include "app/settings/InfoApplBaseC.h"

#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"

InfoApplBaseC::InfoApplBaseC() = default;

InfoApplBaseC::~InfoApplBaseC()
{
    while (getTopDialog() != nullptr)
        delete popDialog();
}

void InfoApplBaseC::refuseMeasuringKey(const EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // A key that produced no command is left alone, so the alarm sounds only where there was a
    // command to refuse.
    if (key == nullptr || command == nullptr)
        return;
    const std::int32_t code = key->getKeyCode();
    if (code != KEY_TRIGGER_2 && code != KEY_TRIGGER_1 && code != KEY_SYSTEM)
        return;
    delete command;
    command = new NopCmdC();
    devBeepAlarm();
}

void InfoApplBaseC::handleEvent(EventC* event, CommandC*& command)
{
    UserApplicationC::handleEvent(event, command);
    refuseMeasuringKey(event, command);
}

void InfoApplBaseC::dropDialog(DialogAdgC* dialog)
{
    delete dialog;
}

bool InfoApplBaseC::start()
{
    if (getTopDialog() == nullptr)
    {
        DialogAdgC* dialog = takeDialog();
        if (dialog == nullptr || !pushDialog(dialog))
        {
            // The dialog may be null here, so an override of dropDialog() has to accept that.
            dropDialog(dialog);
            return false;
        }
    }
    if (UserApplicationC::start())
        return true;
    dropDialog(popDialog());
    return false;
}

bool InfoApplBaseC::stop()
{
    const bool stopped = UserApplicationC::stop();
    while (getTopDialog() != nullptr)
        delete popDialog();
    return stopped;
}
