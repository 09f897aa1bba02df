#include "app/online/JobRcvCrdDlgC.h"

#include <cstring>

#include "app/exchange/dxf/DxfImportC.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/fixpoints/FixC.h"
#include "app/exchange/fixpoints/ImportConflict.h"
#include "app/exchange/landxml/XMLImportSerial.h"
#include "app/framework/DevFacade.h"
#include "app/framework/NopCmdC.h"
#include "app/online/SerialDispatcher.h"
#include "app/exchange/serial/SerialHandshake.h"
#include "app/exchange/serial/SerialJobList.h"
#include "app/storage/FSStorageC.h"

namespace
{
const unsigned short JOBRCV_STATUS_FORMAT = 136;
const char JOBRCV_END_OF_TEXT = 0x1A;
} // namespace

JobRcvCrdDlgC::JobRcvCrdDlgC(int jobNumber)
    : SerialTransferDlgC(DIALOG_ID), m_jobNumber(jobNumber), m_numberGiven(isSerialNumberGiven()),
      m_format(devGetStatusOr(JOBRCV_STATUS_FORMAT, 0))
{
    const char* name = "";
    getJobListEntry(jobNumber, name);
    std::strncpy(m_jobName, name, sizeof m_jobName - 1);
    m_fix = std::make_unique<FixC>(m_jobName, false, true);
    m_fix->prepareImport();
    m_fixCount = getJobFixPointCount(jobNumber);
    showValues(jobNumber, m_fixCount, m_jobName);
    if (m_numberGiven)
    {
        if (m_format == FORMAT_DXF)
        {
            m_dxf = std::make_unique<DxfImportC>();
            m_dxf->takeSerialOptions(m_jobName);
        }
        else if (m_format == FORMAT_LANDXML)
            m_xml = std::make_unique<XMLImportSerial>(m_jobName);
    }
    if (FSStorageC::getInstance()->isMemoryFull() || !begin())
        m_error = true;
    if (!m_numberGiven)
        sendReplyCode(SERIAL_REPLY_OK);
    else if (!m_error)
        sendJobLine(m_jobName, jobNumber, m_fixCount, getJobMeasCount(jobNumber));
}

JobRcvCrdDlgC::~JobRcvCrdDlgC()
{
    // A time-out or an ending application: the points since the last
    // commit are not the computer's to keep.
    rollback();
    // The closing reply goes before the importers, whose end sets the
    // handshake back to plain.
    if (m_endedOnLine && !m_lineAnswered)
    {
        if (m_error || m_escape)
            sendReplyCode(m_escape ? SERIAL_REPLY_REJECTED : m_closingReply);
        else if (!m_numberGiven || m_cancel)
            sendReplyCode(SERIAL_REPLY_OK);
        else
        {
            rebuildSerialJobList();
            const int n = findJobListEntry(m_jobName);
            sendJobLine(m_jobName, m_jobNumber, getJobFixPointCount(n), getJobMeasCount(n));
        }
    }
    m_xml.reset();
    m_dxf.reset();
    m_fix.reset();
}

bool JobRcvCrdDlgC::begin()
{
    m_inTransaction = FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
    return m_inTransaction;
}

bool JobRcvCrdDlgC::commit()
{
    if (!m_inTransaction)
        return false;
    if (FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT))
    {
        m_inTransaction = false;
        return true;
    }
    rollback();
    return false;
}

void JobRcvCrdDlgC::rollback()
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_ROLLBACK);
}

bool JobRcvCrdDlgC::isEndMarker(const char* line)
{
    return line[0] == JOBRCV_END_OF_TEXT || std::strncmp(line, "Z,", 2) == 0 || isCancelLine(line) ||
           (line[0] == SERIAL_NAK && line[1] == ',');
}

void JobRcvCrdDlgC::onSerialLine(const char* line, CommandC*& command)
{
    if (m_error || m_escape || isEndMarker(line))
    {
        endOnMarker(line);
        command = endCommand();
        return;
    }
    int reply = verifyLineChecksum(line) ? takeLine(line) : SERIAL_REPLY_REJECTED;
    if (reply == SERIAL_REPLY_OK && m_batch >= COMMIT_EVERY)
        reply = commitBatch();
    if (reply != SERIAL_REPLY_OK)
    {
        rollback();
        m_error = true;
        m_endedOnLine = true;
        // The line's reply is the transfer's last: a computer in lock-step
        // sends its next line on it, so the close answers nothing more.
        m_lineAnswered = true;
        sendReplyCode(reply);
        command = endCommand();
        return;
    }
    showCount(m_fixCount);
    sendReplyCode(SERIAL_REPLY_OK);
    command = new NopCmdC();
}

int JobRcvCrdDlgC::takeLine(const char* line)
{
    if (m_xml != nullptr)
    {
        std::int32_t mode = IMPORT_NO_CHECK;
        std::int32_t imported = 0;
        const std::int32_t result = m_xml->importLine(line, imported, mode, nullptr);
        if (result == XMLImportSerial::RESULT_NOT_TAKEN || result == XMLImportSerial::RESULT_NO_TAG)
            return SERIAL_REPLY_REJECTED;
        if (result == XMLImportSerial::RESULT_STORE_FAILED)
            return SERIAL_REPLY_JOB_FAILED;
        m_batch += imported;
        m_received += imported;
        m_fixCount += imported;
        return SERIAL_REPLY_OK;
    }
    if (m_dxf != nullptr)
    {
        switch (m_dxf->importReceivedLine(line))
        {
        case DxfImportC::RESULT_STORE_FAILED:
            return SERIAL_REPLY_JOB_FAILED;
        case DxfImportC::RESULT_ERROR:
            return SERIAL_REPLY_REJECTED;
        case DxfImportC::RESULT_STORED:
            ++m_batch;
            ++m_received;
            ++m_fixCount;
            return SERIAL_REPLY_OK;
        default:
            return SERIAL_REPLY_OK;
        }
    }
    // A line FixC cannot read (a header or code line of a GSI file too) is
    // answered and dropped; one it refuses (a coordinate in a unit the
    // format does not define, or out of range) is answered as an error and
    // nothing of it is stored.
    if (!m_fix->scanImportLine(line))
        return m_fix->isLineRefused() ? SERIAL_REPLY_REJECTED : SERIAL_REPLY_OK;
    // Ids are not checked against the job: a point whose id is there
    // already is stored beside it, as every serial point import does.
    std::int32_t mode = IMPORT_NO_CHECK;
    const short stored = m_fix->storeImportedPoint(mode, nullptr);
    if (stored == IMPORT_STORE_FAILED)
        return SERIAL_REPLY_JOB_FAILED;
    if (stored == IMPORT_STORED)
    {
        ++m_batch;
        ++m_received;
        ++m_fixCount;
    }
    return SERIAL_REPLY_OK;
}

int JobRcvCrdDlgC::commitBatch()
{
    m_batch = 0;
    if (!commit() || !begin())
        return SERIAL_REPLY_JOB_FAILED;
    FSStorageC* storage = FSStorageC::getInstance();
    if (!storage->isOpenFailed() && storage->checkMemoryFull(nullptr))
    {
        storage->setMemoryFull(true);
        return SERIAL_REPLY_JOB_FAILED;
    }
    return SERIAL_REPLY_OK;
}

void JobRcvCrdDlgC::endOnMarker(const char* line)
{
    m_endedOnLine = true;
    if (!m_error && !m_escape && line[0] == JOBRCV_END_OF_TEXT)
    {
        // A document cut short keeps only what was committed before.
        if (m_xml != nullptr && m_xml->endOfInput() != XMLImportSerial::RESULT_OK)
        {
            rollback();
            m_error = true;
            return;
        }
        FSStorageC* storage = FSStorageC::getInstance();
        if (!commit())
        {
            m_error = true;
            m_closingReply = SERIAL_REPLY_JOB_FAILED;
            return;
        }
        if (!storage->isOpenFailed())
        {
            int total = 0;
            if (storage->checkMemoryFull(nullptr))
                storage->setMemoryFull(true);
            else if (storage->getDatabase().needsAnalyze(total))
                storage->analyze();
        }
        return;
    }
    rollback();
    if (isCancelLine(line))
        m_cancel = true;
}
