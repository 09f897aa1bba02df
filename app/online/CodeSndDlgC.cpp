/*
 * Sends the code list to the computer, a line for each "?". takeLine has the list object format
 * lines and moves through the codes until one line is out; when the codes are used up, sendClosing
 * sends the footer, if there is one, and then the end-of-data line. Started without a list number,
 * the dialog sends OK and the first line at once; with a number it sends the list's own line and
 * waits.
 */
#include "app/online/CodeSndDlgC.h"

#include "app/exchange/codelist/CodeListFileC.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/framework/NopCmdC.h"
#include "app/online/SerialDispatcher.h"

CodeSndDlgC::CodeSndDlgC() : SerialTransferDlgC(DIALOG_ID), m_codes(CodeListFileC::current())
{
    if (m_codes == nullptr)
    {
        m_finished = true;
        sendReplyCode(SERIAL_REPLY_REJECTED);
        return;
    }
    m_shown = m_codes->getCodeCount(1);
    showValues(1, m_shown, m_codes->getName(1));
    m_codesLeft = m_codes->beginSend();
    if (isSerialNumberGiven())
    {
        sendCodeListLine(m_codes->getName(1), 1, m_shown);
        return;
    }
    sendReplyCode(SERIAL_REPLY_OK);
    if (m_codesLeft)
        takeLine();
}

CodeSndDlgC::~CodeSndDlgC()
{
    if (m_escape)
        sendReplyCode(SERIAL_REPLY_REJECTED);
    else if (m_cancel)
        sendReplyCode(SERIAL_REPLY_OK);
}

CodeSndDlgC::TakeT CodeSndDlgC::takeLine()
{
    char* buffer = outputLineBuffer();
    // A header does not move on to the next code: the same code is prepared again for the next
    // line, and only a code line advances the list.
    while (m_codesLeft)
    {
        if (!m_codes->prepareNextCode())
        {
            // A code that cannot be read is passed over, or every "?"
            // would meet it again.
            m_codesLeft = m_codes->nextCode();
            return TakeT::ERROR;
        }
        int header = 0;
        int emitted = 0;
        int produced = 0;
        m_codes->formatLine(buffer, header, emitted, produced);
        if (header == 0)
        {
            // A code line, not a header: one code fewer to go.
            showCount(--m_shown);
            m_codesLeft = m_codes->nextCode();
        }
        // A line reported as emitted counts as sent with no write here, while a produced one still
        // waits in the buffer. With both zero nothing came of this pass and the loop goes on.
        if (emitted != 0)
            return TakeT::SENT;
        if (produced != 0)
        {
            writeOutputLine();
            return TakeT::SENT;
        }
    }
    return TakeT::NONE;
}

void CodeSndDlgC::sendClosing(CommandC*& command)
{
    // The flag is set before formatting, so the footer is tried only once. An empty one falls
    // through to the end-of-data line in the same call, a printed one leaves that line for the
    // next "?".
    if (!m_footerSent)
    {
        m_footerSent = true;
        int printed = 0;
        m_codes->formatFooter(outputLineBuffer(), printed);
        if (printed != 0)
        {
            writeOutputLine();
            command = new NopCmdC();
            return;
        }
    }
    sendEndOfData();
    m_finished = true;
    command = endCommand();
}

void CodeSndDlgC::onSerialLine(const char* line, CommandC*& command)
{
    // The "?" must stand alone, so "?1" ends the transfer. line[1] is read only after line[0]
    // proved to be "?", which keeps an empty line from being read past its end.
    if (m_escape || line[0] != '?' || line[1] != '\0' || m_codes == nullptr)
    {
        m_cancel = isCancelLine(line);
        command = endCommand();
        return;
    }
    if (m_finished)
    {
        command = endCommand();
        return;
    }
    if (m_codesLeft)
    {
        // An error sends nothing: the computer's next "?" tries again.
        if (takeLine() != TakeT::NONE)
        {
            command = new NopCmdC();
            return;
        }
    }
    // Also reached when takeLine has just run out of codes, so that this "?" still gets an answer.
    sendClosing(command);
}
