/*
 * Selects the job whose fixed points are wanted and opens the dialog that sends them. The format
 * in status 136 decides between the IDEX pass and the line dialog, after IDEX has been ruled out
 * for the command without a number.
 */
#include "app/online/JobSndCrdC.h"

#include "app/exchange/export/OutputChannel.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventTimerT.h"
#include "app/online/IdexSndCrdDlgC.h"
#include "app/online/JobSndCrdDlgC.h"
#include "app/online/SerialCommandParser.h"
#include "app/online/SerialDispatcher.h"
#include "app/exchange/serial/SerialJobList.h"

namespace
{
const unsigned short JOBSNDCRD_STATUS_FORMAT = 136;
const short JOBSNDCRD_FORMAT_IDEX = 1;
} // namespace

JobSndCrdC::JobSndCrdC(bool withoutNumber) : m_withoutNumber(withoutNumber)
{
    setOnline(1);
}

bool JobSndCrdC::start()
{
    // The choice depends on the parsed line, not on m_withoutNumber.
    const int n = isSerialNumberGiven() ? getSerialNumberToken(1) : getSerialCurrentJobNumber();
    if (!selectSerialJob(n, false))
    {
        sendReplyCode(SERIAL_REPLY_REJECTED);
        return false;
    }
    // Without a number the computer expects lines: IDEX is one file.
    if (m_withoutNumber && devGetStatusOr(JOBSNDCRD_STATUS_FORMAT, 0) == JOBSNDCRD_FORMAT_IDEX)
        devSetStatus(JOBSNDCRD_STATUS_FORMAT, 0);
    DialogAdgC* dialog = nullptr;
    // The status is read again because it may just have been set to 0, which leads to the line
    // dialog.
    if (devGetStatusOr(JOBSNDCRD_STATUS_FORMAT, 0) == JOBSNDCRD_FORMAT_IDEX)
        dialog = new IdexSndCrdDlgC();
    else
        dialog = new JobSndCrdDlgC(n, m_withoutNumber, 0, true, false);
    return startTransfer(dialog);
}

bool JobSndCrdC::stop()
{
    // A time-out left running would end the next list.
    getSerialTimeoutTimer().release();
    return stopTransfer();
}
