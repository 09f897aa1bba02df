/*
 * Takes an IDEX file into the current job in three steps spread over the dialog's life. The
 * constructor announces the job, the first received line runs the whole import inside
 * onSerialLine, and the destructor sends the closing answer. m_read and m_failed carry the outcome
 * from the import to the destructor.
 */
#include "app/online/IdexRcvCrdDlgC.h"

#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/idex/IdexImport.h"
#include "app/framework/DevFacade.h"
#include "app/online/SerialDispatcher.h"
#include "app/exchange/serial/SerialJobList.h"

namespace
{
const unsigned short IDEXRCV_STATUS_ACTIVE = 188;
} // namespace

IdexRcvCrdDlgC::IdexRcvCrdDlgC() : SerialTransferDlgC(DIALOG_ID), m_savedActive(devGetStatusOr(IDEXRCV_STATUS_ACTIVE, 0))
{
    devSetStatus(IDEXRCV_STATUS_ACTIVE, 1);
    char name[SERIAL_JOB_NAME_LENGTH + 1] = {};
    getSerialCurrentJob(name, sizeof name, m_jobNumber);
    const std::int32_t fixCount = getJobFixPointCount(m_jobNumber);
    showValues(m_jobNumber, fixCount, name);
    sendJobLine(name, m_jobNumber, fixCount, getJobMeasCount(m_jobNumber));
}

IdexRcvCrdDlgC::~IdexRcvCrdDlgC()
{
    // If no line ever came, nothing was imported and no closing answer is sent.
    if (m_read)
    {
        if (m_failed)
        {
            sendReplyCode(SERIAL_REPLY_JOB_FAILED);
            awaitCancelLines();
        }
        else if (isSerialNumberGiven())
        {
            // The list is rebuilt before the job is looked up again, so the closing line carries
            // the number and counts after the import.
            rebuildSerialJobList();
            char name[SERIAL_JOB_NAME_LENGTH + 1] = {};
            int n = 0;
            getSerialCurrentJob(name, sizeof name, n);
            sendJobLine(name, n, getJobFixPointCount(n), getJobMeasCount(n));
        }
        else
            sendReplyCode(SERIAL_REPLY_OK);
    }
    devSetStatus(IDEXRCV_STATUS_ACTIVE, m_savedActive);
}

void IdexRcvCrdDlgC::onSerialLine(const char* line, CommandC*& command)
{
    if (!m_read)
    {
        m_read = true;
        idexImportAll(line, IDEX_MASK_COORDINATES);
        // The reader's own errors; a row it could not read was passed over.
        const std::int16_t first = idexGetFirstError();
        // Only these two errors count as a failure; with another first error the closing answer is
        // the normal one.
        m_failed = first == IDEX_IMPORT_JOB_FAILED || first == IDEX_IMPORT_POINT_FAILED;
    }
    command = endCommand();
}
