#include "app/online/SerialTransferDlgC.h"

#include <cstdio>
#include <cstring>

#include "app/adgets/ButtonAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SerialIOEvtC.h"

SerialTransferDlgC::SerialTransferDlgC(std::int16_t dialogId)
    : UserDialogAdgC(dialogId), m_countField(new StringAdgC(static_cast<std::int16_t>(dialogId + 1), &m_count, nullptr)),
      m_numberField(new StringAdgC(static_cast<std::int16_t>(dialogId + 2), &m_number, nullptr)),
      m_nameField(new StringAdgC(static_cast<std::int16_t>(dialogId + 3), &m_name, nullptr)),
      m_buttonCommand(static_cast<std::uint16_t>(dialogId)),
      m_button(new ButtonAdgC(static_cast<std::int16_t>(dialogId + 4), &m_buttonCommand))
{
    m_nameField->setAlignment(StringAdgC::ALIGN_LEFT);
}

SerialTransferDlgC::~SerialTransferDlgC()
{
    hide();
    delete m_button;
    delete m_nameField;
    delete m_numberField;
    delete m_countField;
}

bool SerialTransferDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_countField->isUsable() && m_numberField->isUsable() &&
           m_nameField->isUsable() && m_button->isUsable();
}

void SerialTransferDlgC::handleEvent(EventC* event, CommandC*& command)
{
    UserDialogAdgC::handleEvent(event, command);
    if (command != nullptr)
        return;
    if (const KeyEvtC* key = KeyEvtC::fromEvent(event))
    {
        if (key->getKeyCode() == KEY_ESC)
        {
            m_escape = true;
            command = new NopCmdC();
        }
        return;
    }
    if (const SerialIOEvtC* line = toSerialIOEvt(event))
        onSerialLine(line->getLine(), command);
}

void SerialTransferDlgC::showValues(int number, std::int32_t count, const char* name)
{
    m_number.format("%02d", number);
    m_name.assignNarrow(name != nullptr ? name : "");
    showCount(count);
}

void SerialTransferDlgC::showCount(std::int32_t count)
{
    m_count.format("%05d", static_cast<int>(count));
}

bool SerialTransferDlgC::isCancelLine(const char* line)
{
    return line != nullptr && std::strcmp(line, "c") == 0;
}

void SerialTransferDlgC::sendLine(const char* text)
{
    std::snprintf(outputLineBuffer(), OUTPUT_LINE_SIZE, "%s", text);
    writeOutputLine();
}

void SerialTransferDlgC::sendEndOfData()
{
    sendLine("\x1A");
}

void SerialTransferDlgC::sendJobLine(const char* name, int number, std::int32_t first, std::int32_t second)
{
    std::snprintf(outputLineBuffer(), OUTPUT_LINE_SIZE, "%s,%d,%d,%d", name != nullptr ? name : "", number,
                  static_cast<int>(first), static_cast<int>(second));
    writeOutputLine();
}

CommandC* SerialTransferDlgC::endCommand()
{
    auto* end = new ApplCmdC();
    end->setOperation(nullptr, APPL_OP_END);
    return end;
}
