#pragma once
#include <cstdint>

#include "app/framework/DialogAdgC.h"

// The modal message-box dialog as the program base of message boxes builds
// on it: the virtual operations that follow those of DialogAdgC. The
// message-box adget implements them; run pushes the box as an overlay on the
// topmost application and takes events from the event source until the box
// is answered.
class MsgBoxAdgIC : public DialogAdgC
{
public:
    explicit MsgBoxAdgIC(std::int16_t dialogId) : DialogAdgC(dialogId) {}

    virtual int run() = 0;
    virtual int getAnswer() const = 0;
    virtual void onTimer(EventC* event, CommandC*& command) = 0;
    virtual void onKey(EventC* event, CommandC*& command) = 0;
    virtual void onSerialLine(EventC* event, CommandC*& command) = 0;
    virtual void onOtherEvent(EventC* event, CommandC*& command) = 0;
    virtual void onDeviceMessage(EventC* event, CommandC*& command) = 0;
    virtual void onSoftkeyCommand(CommandC*& command) = 0;
    // True while run has the box pushed.
    virtual bool isRunning() const = 0;
};
