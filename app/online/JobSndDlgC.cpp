/*
 * Sends a job to the computer a line at a time, or a LandXML portion at a time. The derived class
 * calls begin() once its own part is constructed and step() whenever the next line is due; both
 * reach the exporter through the virtual methods. m_jobNumber is the job shown and moves on only
 * when a further job has given a line. The ends reached in here go through stopWith(), which sets
 * m_finished for the line handler to see.
 */
#include "app/online/JobSndDlgC.h"

#include <cstring>

#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/landxml/XMLExportSerialC.h"
#include "app/framework/DevFacade.h"
#include "app/exchange/serial/SerialJobList.h"
#include "devices/GSI/GsiPrintfOutputHelperC.h"

namespace
{
const unsigned short JOBSND_STATUS_FORMAT = 136;
const short JOBSND_STEP_FOOTER = 5;
const short JOBSND_STEP_LINE = 12;
const short JOBSND_STEP_DONE = 13;
const short JOBSND_XML_FAILED = 4;
const short JOBSND_XML_DONE = 29;
const std::size_t JOBSND_NAME_UNITS = 17;
} // namespace

JobSndDlgC::JobSndDlgC(std::int16_t dialogId, int jobNumber, bool allJobs, bool header)
    : SerialTransferDlgC(dialogId), m_jobNumber(jobNumber), m_allJobs(allJobs), m_header(header),
      m_format(devGetStatusOr(JOBSND_STATUS_FORMAT, 0))
{
}

JobSndDlgC::~JobSndDlgC() = default;

void JobSndDlgC::showJob(int n)
{
    const char* name = "";
    if (n > 0)
        getJobListEntry(n, name);
    showValues(n, n > 0 ? countOf(n) : 0, name);
}

void JobSndDlgC::begin()
{
    showJob(m_jobNumber);
    const char* name = "";
    getJobListEntry(m_jobNumber, name);
    if (m_format == FORMAT_LANDXML)
    {
        // One document: the job of the command, or the first of the list.
        char16_t wide[JOBSND_NAME_UNITS] = {};
        // Stops after 16 characters, so the last of the 17 units stays zero and ends the name.
        for (std::size_t i = 0; i + 1 < JOBSND_NAME_UNITS && name[i] != '\0'; ++i)
            wide[i] = static_cast<unsigned char>(name[i]);
        m_xml = std::make_unique<XMLExportSerialC>(wide, sendsCoordinates());
        if (!m_header)
            return;
        // Without a job number no job line comes first, so the first portion follows the reply at
        // once. Otherwise the job line goes out and the first portion waits for its answer.
        if (m_allJobs)
        {
            sendReplyCode(SERIAL_REPLY_OK);
            step();
            return;
        }
        sendJobLine(name, m_jobNumber, countOf(m_jobNumber), countOf(m_jobNumber));
        return;
    }
    if (m_allJobs)
    {
        if (m_header)
            sendReplyCode(SERIAL_REPLY_OK);
        // A walk without a line leaves m_jobNumber alone, so if no exporter is open, recover()
        // opens the starting job's.
        if (!walkJobs(1) && !recover())
            stopWith(true);
        return;
    }
    m_opened = openExporter(name, true);
    if (!m_opened)
    {
        if (sendsCoordinates() || !recover())
            stopWith(true);
        return;
    }
    if (m_header)
        sendJobLine(name, m_jobNumber, countOf(m_jobNumber), countOf(m_jobNumber));
}

bool JobSndDlgC::walkJobs(int from)
{
    for (int n = findJobListEntryFrom(from); n > 0 && n < getJobListSize(); n = findJobListEntryFrom(n + 1))
    {
        const char* name = "";
        if (!getJobListEntry(n, name))
            break;
        dropExporter();
        m_opened = openExporter(name, true);
        if (!m_opened)
        {
            dropExporter();
            continue;
        }
        // Opening is not enough: a job whose first step gives no line is passed over too.
        if (stepExporter() == JOBSND_STEP_LINE)
        {
            m_jobNumber = n;
            showJob(n);
            return true;
        }
    }
    return false;
}

bool JobSndDlgC::recover()
{
    // An exporter that never opened has nothing to step.
    if (!hasExporter() || !m_opened)
    {
        const char* name = "";
        getJobListEntry(m_jobNumber, name);
        m_opened = openExporter(name, true);
    }
    // queueFooter() uses the exporter without a null test, so a failed open has to leave here.
    if (!m_opened)
        return false;
    queueFooter();
    return stepExporter() == JOBSND_STEP_LINE;
}

void JobSndDlgC::stopWith(bool failed)
{
    if (failed)
    {
        sendReplyCode(SERIAL_REPLY_REJECTED);
        m_jobNumber = 0;
        showJob(0);
    }
    else
        sendEndOfData();
    m_finished = true;
    GsiPrintfOutputHelperC::CleanUp();
}

void JobSndDlgC::step()
{
    if (m_format == FORMAT_LANDXML)
    {
        stepXml();
        return;
    }
    if (!hasExporter())
    {
        stopWith(true);
        return;
    }
    const short result = stepExporter();
    if (result == JOBSND_STEP_LINE)
        return;
    if (result != JOBSND_STEP_FOOTER && result != JOBSND_STEP_DONE)
    {
        stopWith(true);
        return;
    }
    // With several jobs the next one starts before this one's footer is stepped, so a result of 5
    // leads to a footer only when the walk sends nothing.
    if (m_allJobs && walkJobs(m_jobNumber + 1))
        return;
    if (result == JOBSND_STEP_FOOTER && stepExporter() == JOBSND_STEP_LINE)
        return;
    stopWith(false);
}

void JobSndDlgC::stepXml()
{
    if (m_xml == nullptr || m_xmlEnded)
    {
        stopWith(m_xml == nullptr);
        return;
    }
    char* buffer = outputLineBuffer();
    short result = 0;
    // Empty steps are passed over, because without a line sent the computer has nothing to answer
    // and no further step would be asked for.
    do
    {
        std::int16_t lineEnds = 0;
        result = m_xml->outputStep(buffer, OUTPUT_LINE_SIZE, lineEnds);
    } while (result == 0 && buffer[0] == '\0');
    if (result == JOBSND_XML_FAILED)
    {
        stopWith(true);
        return;
    }
    // The computer answers each line of the portion: the line ends inside
    // it are the acknowledgements still to come before the next step.
    m_outstanding = 0;
    // For "A\r\nB" the count is 1: the first answer lowers it to 0 and the second one brings the
    // next portion.
    for (const char* p = std::strstr(buffer, "\r\n"); p != nullptr; p = std::strstr(p + 2, "\r\n"))
        ++m_outstanding;
    if (result == JOBSND_XML_DONE)
        m_xmlEnded = true;
    // A last portion with text still waits for its answers, and the step after them sends the
    // end-of-data line. An empty one has no answer to wait for.
    if (buffer[0] == '\0' && m_xmlEnded)
        stopWith(false);
}
