/*
 * Receives a code list line by line, storing each code behind those already there and answering
 * each line. The constructor notes the old count and answers the start command, and onSerialLine
 * passes lines to takeLine until an end mark, a cancel or an escape arrives. The destructor then
 * has finish cut the list down to the new or the old codes and sends the closing reply, so the
 * computer learns the outcome only when the dialog is destroyed.
 */
#include "app/online/CodeRcvDlgC.h"

#include <string>

#include "app/exchange/codelist/CodeListFileC.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/idex/IdexImport.h"
#include "app/framework/DevFacade.h"
#include "app/framework/NopCmdC.h"
#include "app/online/SerialDispatcher.h"

namespace
{
const char CODERCV_END_OF_TEXT = 0x1A;
} // namespace

CodeRcvDlgC::CodeRcvDlgC()
    : SerialTransferDlgC(DIALOG_ID), m_codes(CodeListFileC::current()), m_numberGiven(isSerialNumberGiven())
{
    if (m_codes == nullptr)
    {
        m_error = true;
        sendReplyCode(SERIAL_REPLY_REJECTED);
        return;
    }
    m_before = m_codes->getCodeCount(1);
    devSetSysAscii(TEXT_CODE_LIST_LENGTH, std::to_string(m_before).c_str());
    showValues(1, m_before, m_codes->getName(1));
    if (m_numberGiven)
        sendCodeListLine(m_codes->getName(1), 1, m_before);
    else
        sendReplyCode(SERIAL_REPLY_OK);
}

CodeRcvDlgC::~CodeRcvDlgC()
{
    if (m_codes == nullptr)
        return;
    const bool received = finish();
    // A dialog dropped without a closing line still has its list trimmed above, but sends no
    // reply.
    if (!m_endedOnLine)
        return;
    // The order matters: a failed cut is tested before the cancel, so a cancel is answered with OK
    // only if the cut did not fail.
    if (m_escape)
        sendReplyCode(SERIAL_REPLY_REJECTED);
    else if (m_cutFailed)
        sendReplyCode(SERIAL_REPLY_JOB_FAILED);
    else if (m_cancel)
        sendReplyCode(SERIAL_REPLY_OK);
    else if (!received)
        sendReplyCode(SERIAL_REPLY_JOB_FAILED);
    else if (m_codes->setName(m_codes->getName(1), 1) == 0)
        sendReplyCode(SERIAL_REPLY_JOB_FAILED);
    else
    {
        devSetSysValue(VALUE_ACTIVE_CODE_LIST, RECEIVED_CODE_LIST, 0);
        if (m_numberGiven)
            sendCodeListLine(m_codes->getName(1), 1, m_codes->getCodeCount(1));
        else
            sendReplyCode(SERIAL_REPLY_OK);
    }
}

bool CodeRcvDlgC::finish()
{
    const bool received = m_received > 0;
    // The received codes follow the stored ones: a completed receive keeps
    // only them, a cancelled one (the computer's "c", the operator's escape)
    // only the stored ones, as they were.
    const bool cancelled = m_cancel || m_escape;
    // With 10 codes before and 3 received, a completed reception keeps the 3 and a cancelled one
    // the 10. With none received the cut is skipped, or a completed but empty reception would lose
    // the old list.
    m_cutFailed = received && !idexTrimCodeList(m_before, !cancelled);
    // A list not cut keeps its length for the next start's clean-up.
    if (!m_cutFailed)
        devSetSysAscii(TEXT_CODE_LIST_LENGTH, "");
    return received;
}

int CodeRcvDlgC::takeLine(const char* line)
{
    if (!m_codes->receiveLine(line))
        return SERIAL_REPLY_REJECTED;
    if (!m_codes->addReceivedCode())
        return SERIAL_REPLY_JOB_FAILED;
    const std::uint16_t count = idexGetCodeCount();
    // The code just added is the last in the table, so its index is count - 1. Zero is tested
    // first, as 0 - 1 would become 65535 in 16 bits.
    if (count == 0 || idexStoreCode(static_cast<std::uint16_t>(count - 1)) != 0)
        return SERIAL_REPLY_JOB_FAILED;
    ++m_received;
    return SERIAL_REPLY_OK;
}

void CodeRcvDlgC::onSerialLine(const char* line, CommandC*& command)
{
    if (m_codes == nullptr || m_escape || line[0] == CODERCV_END_OF_TEXT || isCancelLine(line))
    {
        // After an end mark this stays false, which finish and the destructor take as a completed
        // reception unless the operator escaped.
        m_cancel = isCancelLine(line);
        m_endedOnLine = true;
        m_finished = true;
        command = endCommand();
        return;
    }
    const int reply = takeLine(line);
    showCount(m_before + m_received);
    sendReplyCode(reply);
    command = new NopCmdC();
}
