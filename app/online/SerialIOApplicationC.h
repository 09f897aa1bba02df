#pragma once
#include "app/framework/UserApplicationC.h"

class CommandC;
class DialogAdgC;
class EventC;

// Base of the applications the serial commands start (lists and transfers):
// each serial line it receives restarts the transfer time-out, and the
// time-out ends it with reply 1.
class SerialIOApplicationC : public UserApplicationC
{
public:
    // It holds the link of the command that made it for its whole life: its
    // lines and replies are that link's alone.
    SerialIOApplicationC();
    ~SerialIOApplicationC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    virtual bool topDialogCanShow() const;
    // True while the application shows a dialog.
    virtual bool hasTopDialog() const { return getTopDialog() != nullptr; }

protected:
    // The start of a transfer: its dialog pushed and the application
    // started (reply 3 and the dialog gone when that fails), then drawn at
    // once. The dialog is owned by the application from here on.
    bool startTransfer(DialogAdgC* dialog);
    // The stop of a transfer: the application stopped, its dialog gone.
    bool stopTransfer();
    // A resulting command gets this application as target and goes through
    // its filter.
    void finishCommand(CommandC*& command);
};

// The answer to the serial time-out's timer event while no command was set:
// the application ends and the computer gets reply 1.
void onSerialTimeout(ApplicationC& application, EventC* event, CommandC*& command);
