/*
 * Sends fixed points at the computer's pace, giving the base exporter a FixC for each job it opens
 * and the point count to go with it.
 */
#include "app/online/JobSndCrdDlgC.h"

#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/fixpoints/FixC.h"
#include "app/framework/NopCmdC.h"
#include "app/exchange/serial/SerialJobList.h"

JobSndCrdDlgC::JobSndCrdDlgC(int jobNumber, bool allJobs, std::int32_t timerMs, bool header, bool closeOnly)
    : JobSndExporterT(DIALOG_ID, jobNumber, allJobs, header)
{
    (void)timerMs;
    (void)closeOnly;
    // Started here because virtual calls reach this class's overrides only once the base is built.
    begin();
}

JobSndCrdDlgC::~JobSndCrdDlgC()
{
    // The exporter goes first, so whatever its end does comes before the closing reply.
    m_exporter.reset();
    if (m_escape)
        sendReplyCode(SERIAL_REPLY_REJECTED);
    else if (m_cancel)
        sendReplyCode(SERIAL_REPLY_OK);
}

bool JobSndCrdDlgC::openExporter(const char* jobName, bool firstOfOutput)
{
    m_exporter = std::make_unique<FixC>(jobName, false, firstOfOutput);
    m_exporter->prepareExport();
    return m_exporter->startJob();
}

std::int32_t JobSndCrdDlgC::countOf(int n) const
{
    return getJobFixPointCount(n);
}

void JobSndCrdDlgC::onSerialLine(const char* line, CommandC*& command)
{
    if (m_escape || line[0] != '?' || m_finished)
    {
        if (!m_escape && isCancelLine(line))
            m_cancel = true;
        command = endCommand();
        return;
    }
    // With m_outstanding at 2, two "?" only count down and the third takes the next step.
    if (m_outstanding == 0)
        step();
    else
        --m_outstanding;
    command = m_finished ? endCommand() : new NopCmdC();
}
