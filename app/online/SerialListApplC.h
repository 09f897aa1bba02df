#pragma once
#include <cstddef>

#include "app/online/SerialIOApplicationC.h"

// The list protocol shared by the five list applications: the first line
// goes out at the start, each line of the computer that begins with "?"
// asks for the next, a line holding only 0x1A follows the last and ends
// the list; any other line is answered with reply 0 and ends it too.
class SerialListApplC : public SerialIOApplicationC
{
public:
    SerialListApplC() = default;
    ~SerialListApplC() override = default;

    bool start() override;
    void handleEvent(EventC* event, CommandC*& command) override;
    bool hasTopDialog() const override { return true; }

protected:
    // Sends the first line (or what an empty list answers).
    virtual void sendFirstLine() = 0;
    // Sends the next line; false when there is none.
    virtual bool sendNextLine() = 0;
    // The text as one line through the output channel.
    static void sendListLine(const char* text);
    static void sendEndOfList();
};
