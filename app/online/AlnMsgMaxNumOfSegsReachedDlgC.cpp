/*
 * Keeps answering the computer while the message box is open. A serial event gets the reject reply
 * and goes no further; other events take the table box's usual path, which its row configures.
 */
#include "app/online/AlnMsgMaxNumOfSegsReachedDlgC.h"

#include "app/exchange/export/OutputChannel.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SerialIOEvtC.h"

namespace
{
const MsgBoxRowT ALN_MAX_SEGMENTS_ROW{AlnMsgMaxNumOfSegsReachedDlgC::DIALOG_ID,
                                      MsgBoxRowT::NONE,
                                      {2, 2, 2, 2},
                                      AlnMsgMaxNumOfSegsReachedDlgC::LIFETIME_MS,
                                      MsgBoxRowT::BEEP_ALARM,
                                      {2, 2, 2, 2, 2}};
} // namespace

AlnMsgMaxNumOfSegsReachedDlgC::AlnMsgMaxNumOfSegsReachedDlgC() : TableMsgBoxC(ALN_MAX_SEGMENTS_ROW)
{
}

AlnMsgMaxNumOfSegsReachedDlgC::~AlnMsgMaxNumOfSegsReachedDlgC() = default;

void AlnMsgMaxNumOfSegsReachedDlgC::handleEvent(EventC* event, CommandC*& command)
{
    // The line's text is not looked at, so even an end or cancel line is rejected here.
    if (toSerialIOEvt(event) != nullptr)
    {
        // The transfer has ended; the computer is told so for every line.
        sendReplyCode(SERIAL_REPLY_REJECTED);
        // The command is set here because the base handler, skipped by the return, gets no chance
        // to produce one.
        command = new NopCmdC();
        command->setTarget(this);
        return;
    }
    TableMsgBoxC::handleEvent(event, command);
}
