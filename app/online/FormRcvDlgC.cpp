/*
 * Takes a format file from the computer line by line into the format list's reader and answers
 * each line. onSerialLine gives ordinary lines to takeLine and calls store at the end mark, which
 * saves and selects the format. A refused line does not stop the reception: the computer may go on
 * sending, and m_refused makes store fail at the end. The closing reply is sent before the dialog
 * ends, so the destructor has none to send.
 */
#include "app/online/FormRcvDlgC.h"

#include <cstdio>
#include <cstring>

#include "app/adgets/StringAdgC.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/framework/NopCmdC.h"

// m_atIndex is declared before m_atIndexField and so already exists when the field is given its
// address; the two members must keep that order.
FormRcvDlgC::FormRcvDlgC(FormatListC& formats, bool withLine)
    : SerialTransferDlgC(DIALOG_ID, true, false), m_formats(formats), m_index(formats.getRememberedIndex()),
      m_withLine(withLine), m_atIndexField(new StringAdgC(static_cast<std::int16_t>(DIALOG_ID + 4), &m_atIndex, nullptr))
{
    m_atIndexField->setAlignment(StringAdgC::ALIGN_LEFT);
    char name[FormatEntryT::NAME_SIZE] = {};
    // A position beyond the listed formats has no name yet and is shown with an empty one.
    if (m_index < m_formats.getFormatCount())
        m_formats.getFormatName(m_index, name, sizeof name);
    m_atIndex.assignNarrow(name);
    showValues(m_index, 0, "");
    if (m_withLine)
        sendFormatLine(m_index);
    else
        sendReplyCode(SERIAL_REPLY_OK);
}

FormRcvDlgC::~FormRcvDlgC()
{
    // Hidden while the extra field still exists, and only then is the field deleted.
    hide();
    delete m_atIndexField;
}

bool FormRcvDlgC::isUsable() const
{
    return SerialTransferDlgC::isUsable() && m_atIndexField->isUsable();
}

void FormRcvDlgC::sendFormatLine(std::int32_t index)
{
    char name[FormatEntryT::NAME_SIZE] = {};
    if (index < m_formats.getFormatCount())
        m_formats.getFormatName(index, name, sizeof name);
    std::snprintf(outputLineBuffer(), OUTPUT_LINE_SIZE, "%s,%d,%d,%d", name, static_cast<int>(index),
                  static_cast<int>(m_formats.getFormatKind(index)), static_cast<int>(m_formats.getFormatContent(index)));
    writeOutputLine();
}

int FormRcvDlgC::takeLine(const char* line)
{
    const char* text = line;
    while (*text == ' ' || *text == '\t')
        ++text;
    // A blank line goes to the reader too and takes up a line number, but its result is ignored
    // and the shown count leaves it out.
    const short result = m_formats.readFormatLine(text, m_lineNumber++);
    if (text[0] == '\0')
        return SERIAL_REPLY_OK;
    // A bad header cannot become a format either.
    if (result == FormatListC::LINE_SYNTAX || result == FormatListC::LINE_BAD_HEADER)
        return SERIAL_REPLY_REJECTED;
    if (result == FormatListC::LINE_FULL)
        return SERIAL_REPLY_JOB_FAILED;
    ++m_lines;
    // m_lineNumber has already moved past the line just read: the tenth line is read as number 9
    // and makes it 10, so the name appears then.
    if (m_lineNumber >= NAME_SHOWN_AFTER)
    {
        char name[FormatEntryT::NAME_SIZE] = {};
        std::snprintf(name, sizeof name, "%s", FormatListC::currentEntry().name);
        showNameText(name);
    }
    showCount(m_lines);
    return SERIAL_REPLY_OK;
}

void FormRcvDlgC::store()
{
    m_formats.endFormatText();
    // A working copy is passed to the store call, so m_index keeps the requested position. If the
    // end mark came first, m_lineNumber is 0 and nothing is stored; the reply is the same as after
    // a refused line.
    std::int32_t position = m_index;
    // The list makes the file name from the format's name: no separator
    // and no ".." of it leaves the formats folder.
    m_stored = !m_refused && m_lineNumber > 0 && m_formats.storeReceivedFormat(position);
    if (!m_stored)
    {
        sendReplyCode(SERIAL_REPLY_JOB_FAILED);
        return;
    }
    m_formats.selectFormat(position);
    if (m_withLine)
        sendFormatLine(position);
    else
        sendReplyCode(SERIAL_REPLY_OK);
}

void FormRcvDlgC::onSerialLine(const char* line, CommandC*& command)
{
    if (m_escape || line[0] == FormatListC::END_OF_TEXT || isCancelLine(line))
    {
        m_finished = true;
        // The escape outranks the line that came with it: even an end mark then stores nothing and
        // is rejected.
        if (m_escape)
            sendReplyCode(SERIAL_REPLY_REJECTED);
        else if (isCancelLine(line))
        {
            m_cancel = true;
            sendReplyCode(SERIAL_REPLY_OK);
        }
        else
            store();
        command = endCommand();
        return;
    }
    const int reply = takeLine(line);
    if (reply != SERIAL_REPLY_OK)
        m_refused = true;
    sendReplyCode(reply);
    command = new NopCmdC();
}
