/*
 * Receives a code list as one IDEX file. The constructor keeps the list's name and sends its line;
 * the first line to arrive starts the reader, which does the whole import within onSerialLine, and
 * the dialog ends right after. The destructor sends the closing reply according to m_read and
 * m_failed.
 */
#include "app/online/IdexCodeRcvDlgC.h"

#include <cstdio>

#include "app/exchange/codelist/CodeListFileC.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/idex/IdexImport.h"
#include "app/framework/DevFacade.h"
#include "app/online/SerialDispatcher.h"

IdexCodeRcvDlgC::IdexCodeRcvDlgC() : SerialTransferDlgC(DIALOG_ID)
{
    CodeListFileC* codes = CodeListFileC::current();
    const char* name = codes != nullptr ? codes->getName(1) : "";
    // A copy of the text, because a failed import removes the name record and the name is then
    // written back from here.
    std::snprintf(m_savedName, sizeof m_savedName, "%s", name);
    const std::int32_t count = codes != nullptr ? codes->getCodeCount(1) : 0;
    showValues(1, count, name);
    sendCodeListLine(name, 1, count);
}

IdexCodeRcvDlgC::~IdexCodeRcvDlgC()
{
    // If no line ever came there was no import, and nothing is left to answer.
    if (!m_read)
        return;
    if (m_failed)
    {
        sendReplyCode(SERIAL_REPLY_JOB_FAILED);
        awaitCancelLines();
        return;
    }
    if (isSerialNumberGiven())
    {
        CodeListFileC* codes = CodeListFileC::current();
        const char* name = codes != nullptr ? codes->getName(1) : "";
        sendCodeListLine(name, 1, codes != nullptr ? codes->getCodeCount(1) : 0);
    }
    else
        sendReplyCode(SERIAL_REPLY_OK);
}

void IdexCodeRcvDlgC::onSerialLine(const char* line, CommandC*& command)
{
    if (!m_read)
    {
        m_read = true;
        unsigned short saved = 0;
        getEventWaitMask(saved);
        // Put back straight after the import, or the program would go on waiting for serial lines
        // only.
        setEventWaitMask(READ_WAIT_MASK);
        idexImportAll(line, IDEX_MASK_CODE_LIST);
        setEventWaitMask(saved);
        const std::int16_t first = idexGetFirstError();
        m_failed = first >= IDEX_IMPORT_TABLE_FULL && first <= IDEX_IMPORT_NO_SUCH_CODE;
        // The reader's abort takes the list's name record with it; the
        // codes stayed, so does their name.
        CodeListFileC* codes = CodeListFileC::current();
        if (m_failed && codes != nullptr && m_savedName[0] != '\0')
            codes->setName(m_savedName, 1);
    }
    command = endCommand();
}
