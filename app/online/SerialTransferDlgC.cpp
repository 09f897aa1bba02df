/*
 * Runs the parts that job transfer dialogs have in common while a computer talks to the instrument
 * over the serial line. An event goes to the base dialog first; if that gives no command, a key
 * may set the escape flag and a received line goes to the derived dialog's onSerialLine. The show
 * methods write into the strings that the fields were built on, and the static senders format one
 * line into the output channel's shared buffer and write it out at once. Constructor and
 * destructor bracket the time in which the device services treat the transfer as open.
 */
#include "app/online/SerialTransferDlgC.h"

#include <cstdio>
#include <cstring>

#include "app/adgets/ButtonAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SerialIOEvtC.h"

namespace
{
// Reception is given one byte less than this, so the zeroed last byte always ends the text.
const std::size_t TRANSFER_CANCEL_LINE_SIZE = 128;
// Places in the array of flags that devWaitOnEvent fills: 0 for a key, 2 for a line.
const int TRANSFER_READY_KEY = 0;
const int TRANSFER_READY_LINE = 2;
} // namespace

SerialTransferDlgC::SerialTransferDlgC(std::int16_t dialogId) : SerialTransferDlgC(dialogId, true, true)
{
}

// The ids are fixed by place, even when a group is left out: dialog 100 has count 101, number 102,
// name 103 and button 104. Pointers of a group left out stay null, which isUsable and the
// destructor allow for.
SerialTransferDlgC::SerialTransferDlgC(std::int16_t dialogId, bool withFields, bool withButton)
    : UserDialogAdgC(dialogId), m_buttonCommand(static_cast<std::uint16_t>(dialogId))
{
    if (withFields)
    {
        m_countField = new StringAdgC(static_cast<std::int16_t>(dialogId + 1), &m_count, nullptr);
        m_numberField = new StringAdgC(static_cast<std::int16_t>(dialogId + 2), &m_number, nullptr);
        m_nameField = new StringAdgC(static_cast<std::int16_t>(dialogId + 3), &m_name, nullptr);
        m_nameField->setAlignment(StringAdgC::ALIGN_LEFT);
    }
    if (withButton)
        m_button = new ButtonAdgC(static_cast<std::int16_t>(dialogId + 4), &m_buttonCommand);
    // From here to the destructor's end (the derived dialogs' opening and
    // closing replies, the gaps between lines and the wait for the cancel
    // lines included) a "c" from the computer is this transfer's line.
    devEnterSerialTransfer();
}

SerialTransferDlgC::~SerialTransferDlgC()
{
    // Taken off the screen while the fields still exist; deleting them first would leave the shown
    // dialog pointing at freed objects.
    hide();
    delete m_button;
    delete m_nameField;
    delete m_numberField;
    delete m_countField;
    devLeaveSerialTransfer();
}

bool SerialTransferDlgC::isUsable() const
{
    if (!UserDialogAdgC::isUsable())
        return false;
    // An adget that was not asked for is null and does not count against the dialog.
    for (const AdgetC* adget : {static_cast<const AdgetC*>(m_countField), static_cast<const AdgetC*>(m_numberField),
                                static_cast<const AdgetC*>(m_nameField), static_cast<const AdgetC*>(m_button)})
        if (adget != nullptr && !adget->isUsable())
            return false;
    return true;
}

void SerialTransferDlgC::handleEvent(EventC* event, CommandC*& command)
{
    // A command from the base means the event is already answered, so neither the escape flag nor
    // onSerialLine is reached.
    UserDialogAdgC::handleEvent(event, command);
    if (command != nullptr)
        return;
    if (const KeyEvtC* key = KeyEvtC::fromEvent(event))
    {
        if (key->getKeyCode() == KEY_ESC)
        {
            m_escape = true;
            // The empty command marks the key as answered without closing anything; the running
            // transfer has to look at the flag itself.
            command = new NopCmdC();
        }
        return;
    }
    if (const SerialIOEvtC* line = toSerialIOEvt(event))
        onSerialLine(line->getLine(), command);
}

void SerialTransferDlgC::showValues(int number, std::int32_t count, const char* name)
{
    // Pads to two digits but does not cut: 7 shows as 07 and 123 as 123.
    m_number.format("%02d", number);
    m_name.assignNarrow(name != nullptr ? name : "");
    showCount(count);
}

void SerialTransferDlgC::showCount(std::int32_t count)
{
    m_count.format("%05d", static_cast<int>(count));
}

void SerialTransferDlgC::showNumberText(const char* text)
{
    m_number.assignNarrow(text != nullptr ? text : "");
}

void SerialTransferDlgC::showNameText(const char* text)
{
    m_name.assignNarrow(text != nullptr ? text : "");
}

bool SerialTransferDlgC::isCancelLine(const char* line)
{
    // The whole line must match, so "C", "c " and "cancel" are ordinary lines.
    return line != nullptr && std::strcmp(line, "c") == 0;
}

void SerialTransferDlgC::sendLine(const char* text)
{
    // The text goes in as an argument, not as the format, so a percent sign in it is sent
    // unchanged. Text beyond the buffer is cut.
    std::snprintf(outputLineBuffer(), OUTPUT_LINE_SIZE, "%s", text);
    writeOutputLine();
}

void SerialTransferDlgC::sendEndOfData()
{
    sendLine("\x1A");
}

void SerialTransferDlgC::sendJobLine(const char* name, int number, std::int32_t first, std::int32_t second)
{
    // A null name leaves its place empty but keeps the commas: number 3 with counts 120 and 5
    // gives ",3,120,5".
    std::snprintf(outputLineBuffer(), OUTPUT_LINE_SIZE, "%s,%d,%d,%d", name != nullptr ? name : "", number,
                  static_cast<int>(first), static_cast<int>(second));
    writeOutputLine();
}

void SerialTransferDlgC::sendCodeListLine(const char* name, int number, std::int32_t count)
{
    std::snprintf(outputLineBuffer(), OUTPUT_LINE_SIZE, "%s,%d,%d", name != nullptr ? name : "", number,
                  static_cast<int>(count));
    writeOutputLine();
}

CommandC* SerialTransferDlgC::endCommand()
{
    auto* end = new ApplCmdC();
    end->setOperation(nullptr, APPL_OP_END);
    return end;
}

// The time limit holds for each step, not for the whole wait: a line other than "c" is dropped and
// the next pass waits the full CANCEL_WAIT_MS again.
void SerialTransferDlgC::awaitCancelLines()
{
    unsigned short saved = 0;
    getEventWaitMask(saved);
    int taken = 0;
    while (taken < CANCEL_LINES)
    {
        setEventWaitMask(WAIT_BIT_LINE | WAIT_BIT_KEY);
        bool ready[8] = {};
        const short waited = devWaitOnEvent(CANCEL_WAIT_MS, ready);
        // The caller's mask is back before the line is received and answered; only the wait itself
        // runs with the narrowed one.
        setEventWaitMask(saved);
        // A key wins over a line that is ready in the same step; that line is then not read here.
        if (waited != 0 || ready[TRANSFER_READY_KEY] || !ready[TRANSFER_READY_LINE])
            break;
        char text[TRANSFER_CANCEL_LINE_SIZE] = {};
        if (devReceiveRS232Message(text, sizeof text - 1) != 0)
            break;
        if (isCancelLine(text))
        {
            sendReplyCode(SERIAL_REPLY_OK);
            ++taken;
        }
    }
    setEventWaitMask(saved);
}
