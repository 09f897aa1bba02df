/*
 * Runs a list as question and answer on top of the two send hooks of its subclasses. A serial line
 * that arrives with no command set yields a command that either ends the application or does
 * nothing; other events go to the base class.
 */
#include "app/online/SerialListApplC.h"

#include <cstdio>

#include "app/exchange/export/OutputChannel.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/EventC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SerialIOEvtC.h"

bool SerialListApplC::start()
{
    if (!ApplicationC::start())
    {
        sendReplyCode(SERIAL_REPLY_START_FAILED);
        return false;
    }
    sendFirstLine();
    return true;
}

void SerialListApplC::handleEvent(EventC* event, CommandC*& command)
{
    const SerialIOEvtC* line = toSerialIOEvt(event);
    if (line == nullptr || command != nullptr)
    {
        SerialIOApplicationC::handleEvent(event, command);
        return;
    }
    // Lists run no time-out: the line is taken here, not passed on.
    bool ends = true;
    // Only the first character counts; an empty line takes the other branch and ends the list.
    if (line->getLine()[0] == '?')
    {
        ends = !sendNextLine();
        if (ends)
            sendEndOfList();
    }
    else
        sendReplyCode(SERIAL_REPLY_OK);
    if (ends)
    {
        auto* end = new ApplCmdC();
        end->setOperation(nullptr, APPL_OP_END);
        command = end;
    }
    else
        command = new NopCmdC();
    finishCommand(command);
}

void SerialListApplC::sendListLine(const char* text)
{
    // Passing the text through "%s" keeps percent signs in it literal.
    std::snprintf(outputLineBuffer(), OUTPUT_LINE_SIZE, "%s", text);
    writeOutputLine();
}

void SerialListApplC::sendEndOfList()
{
    sendListLine("\x1A");
}
