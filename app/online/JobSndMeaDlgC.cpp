/*
 * Runs the acknowledged sending of measurements: the constructor sends the opening, then an
 * incoming line brings the next line, a repeat or the end. m_finished, m_escape and m_refused lead
 * to the end command, and the destructor sends the closing reply for the last two.
 */
#include "app/online/JobSndMeaDlgC.h"

#include "app/exchange/export/JobMeasC.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/framework/NopCmdC.h"
#include "app/exchange/serial/SerialHandshake.h"
#include "app/exchange/serial/SerialJobList.h"

JobSndMeaDlgC::JobSndMeaDlgC(int jobNumber, bool allJobs, std::int32_t timerMs, bool header, bool closeOnly)
    : JobSndExporterT(DIALOG_ID, jobNumber, allJobs, header)
{
    // The transfer applications run no timer and end with the dialog.
    (void)timerMs;
    (void)closeOnly;
    // Called here and not in the base constructor, where the virtual openExporter() and countOf()
    // would not yet reach this class.
    begin();
}

JobSndMeaDlgC::~JobSndMeaDlgC()
{
    m_exporter.reset();
    if (m_escape)
        sendReplyCode(SERIAL_REPLY_REJECTED);
    else if (m_refused)
        sendReplyCode(SERIAL_REPLY_OK);
}

bool JobSndMeaDlgC::openExporter(const char* jobName, bool firstOfOutput)
{
    m_exporter = std::make_unique<JobMeasC>(jobName, false, firstOfOutput, firstOfOutput);
    return m_exporter->startJob() == 1;
}

std::int32_t JobSndMeaDlgC::countOf(int n) const
{
    return getJobMeasCount(n);
}

void JobSndMeaDlgC::onSerialLine(const char* line, CommandC*& command)
{
    if (m_finished || m_escape || m_refused)
    {
        command = endCommand();
        return;
    }
    if (!acceptHandshakeReply(line))
    {
        if (isHandshakeAlive())
        {
            writeOutputLine();
            command = new NopCmdC();
            return;
        }
        m_refused = true;
        command = endCommand();
        return;
    }
    // After a portion with several line ends, only the answer that finds the count at 0 asks for
    // more.
    if (m_outstanding == 0)
        step();
    else
        --m_outstanding;
    command = m_finished ? endCommand() : new NopCmdC();
}
