/*
 * Answers the request for a job's measurements: it selects the job, settles the output format and
 * hands the matching dialog to startTransfer(). The dialog does the sending.
 */
#include "app/online/JobSndMeaC.h"

#include "app/exchange/export/OutputChannel.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventTimerT.h"
#include "app/online/IdexSndObsDlgC.h"
#include "app/online/JobSndMeaDlgC.h"
#include "app/online/SerialCommandParser.h"
#include "app/online/SerialDispatcher.h"
#include "app/exchange/serial/SerialJobList.h"

namespace
{
const unsigned short JOBSNDMEA_STATUS_FORMAT = 136;
const short JOBSNDMEA_FORMAT_GSI = 0;
const short JOBSNDMEA_FORMAT_IDEX = 1;
} // namespace

JobSndMeaC::JobSndMeaC(bool withoutNumber) : m_withoutNumber(withoutNumber)
{
    setOnline(1);
}

bool JobSndMeaC::start()
{
    const int n = isSerialNumberGiven() ? getSerialNumberToken(1) : getSerialCurrentJobNumber();
    if (!selectSerialJob(n, false))
    {
        sendReplyCode(SERIAL_REPLY_REJECTED);
        return false;
    }
    // Has to come before the dialog is made, because JobSndDlgC reads the format status once, in
    // its constructor. Format 1 ends as format 0 with layout 1, format 0 gets layout 0, and other
    // formats stay as they are.
    if (m_withoutNumber)
    {
        const short format = devGetStatusOr(JOBSNDMEA_STATUS_FORMAT, 0);
        if (format == JOBSNDMEA_FORMAT_GSI)
            devSetStatus(STATUS_GSI_LAYOUT, 0);
        else if (format == JOBSNDMEA_FORMAT_IDEX)
        {
            devSetStatus(JOBSNDMEA_STATUS_FORMAT, JOBSNDMEA_FORMAT_GSI);
            devSetStatus(STATUS_GSI_LAYOUT, 1);
        }
    }
    DialogAdgC* dialog = nullptr;
    // Read again, since the block above may just have replaced 1 by 0.
    if (devGetStatusOr(JOBSNDMEA_STATUS_FORMAT, 0) == JOBSNDMEA_FORMAT_IDEX)
        dialog = new IdexSndObsDlgC();
    else
        dialog = new JobSndMeaDlgC(n, m_withoutNumber, 0, true, false);
    return startTransfer(dialog);
}

bool JobSndMeaC::stop()
{
    // A time-out left running would end the next list.
    getSerialTimeoutTimer().release();
    return stopTransfer();
}
