/*
 * Sends a format file to the computer, a line for each "?". The constructor reads the whole file
 * into m_text and opens with a "name,index" line; sendNextLine then moves m_at through the text,
 * and when it finds no more the end-of-data line ends the dialog.
 */
#include "app/online/FormSndDlgC.h"

#include <cstdio>
#include <cstring>

#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/framework/NopCmdC.h"

FormSndDlgC::FormSndDlgC(std::int32_t index) : SerialTransferDlgC(DIALOG_ID, true, false)
{
    FormatListC formats(false);
    char name[FormatEntryT::NAME_SIZE] = {};
    char16_t path[FormatEntryT::PATH_SIZE] = {};
    if (formats.getFormatName(index, name, sizeof name) == 1 &&
        formats.getFormatPath(index, path, FormatEntryT::PATH_SIZE) == 1 && path[0] != u'\0')
    {
        const std::size_t size = FormatListC::getFormatFileSize(path);
        if (size > 0)
        {
            m_text.assign(size + 1, '\0');
            m_open = FormatListC::readFormatFileText(path, m_text.data(), size);
        }
    }
    showValues(0, 0, name);
    // The second field stays empty: a format has no number of its own.
    showNumberText(" ");
    if (!m_open)
    {
        m_finished = true;
        sendReplyCode(SERIAL_REPLY_REJECTED);
        return;
    }
    std::snprintf(outputLineBuffer(), OUTPUT_LINE_SIZE, "%s,%d", name, static_cast<int>(index));
    writeOutputLine();
}

FormSndDlgC::~FormSndDlgC()
{
    if (m_escape)
        sendReplyCode(SERIAL_REPLY_REJECTED);
    else if (m_cancel)
        sendReplyCode(SERIAL_REPLY_OK);
}

bool FormSndDlgC::sendNextLine()
{
    // The text ends at the end mark or at the end of the buffer, whichever comes first; what
    // follows the mark is not sent.
    if (m_at >= m_text.size() || m_text[m_at] == FormatListC::END_OF_TEXT)
        return false;
    char* out = outputLineBuffer();
    std::size_t length = 0;
    while (m_at < m_text.size() && m_text[m_at] != '\n' && m_text[m_at] != FormatListC::END_OF_TEXT &&
           length < MAX_LINE)
        out[length++] = m_text[m_at++];
    // The newline is stepped over, not sent. A line of 2,500 characters goes out as 1,000, 1,000
    // and 500, and only the last piece passes the newline; one of exactly 1,000 takes it along at
    // once, so no empty piece follows.
    if (m_at < m_text.size() && m_text[m_at] == '\n')
        ++m_at;
    out[length] = '\0';
    writeOutputLine();
    showCount(++m_sent);
    return true;
}

void FormSndDlgC::onSerialLine(const char* line, CommandC*& command)
{
    if (m_escape || std::strcmp(line, "?") != 0)
    {
        m_cancel = isCancelLine(line);
        // Other lines are answered here, a cancel or an escape by the destructor, so the computer
        // gets a single reply in either case.
        if (!m_escape && !m_cancel)
            sendReplyCode(SERIAL_REPLY_OK);
        command = endCommand();
        return;
    }
    if (m_finished)
    {
        command = endCommand();
        return;
    }
    if (sendNextLine())
    {
        command = new NopCmdC();
        return;
    }
    sendEndOfData();
    m_finished = true;
    command = endCommand();
}
