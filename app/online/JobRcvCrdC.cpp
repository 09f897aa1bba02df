/*
 * Prepares a job to receive coordinates and opens the dialog that takes them. start() finds the
 * job, selects it, enters the CAD handshake if the format needs it, and only then builds the IDEX
 * or the line dialog. Each refusal is answered before start() returns false.
 */
#include "app/online/JobRcvCrdC.h"

#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventTimerT.h"
#include "app/online/IdexRcvCrdDlgC.h"
#include "app/online/JobListGuardC.h"
#include "app/online/JobRcvCrdDlgC.h"
#include "app/online/SerialCommandParser.h"
#include "app/online/SerialDispatcher.h"
#include "app/exchange/serial/SerialHandshake.h"
#include "app/exchange/serial/SerialJobList.h"

namespace
{
const std::int32_t JOBRCV_FORMAT_IDEX = 1;
} // namespace

JobRcvCrdC::JobRcvCrdC()
{
    setOnline(1);
}

JobRcvCrdC::~JobRcvCrdC()
{
    // This also covers a start() that entered the CAD handshake and then returned false.
    resetSerialHandshake();
}

bool JobRcvCrdC::start()
{
    FormatListC formats(false);
    const std::int32_t format = formats.getSelectedFormatIndex();
    const bool cad = formats.isApaCadFormat(format);
    const bool numberGiven = isSerialNumberGiven();
    int n = 0;
    if (numberGiven)
        n = getSerialNumberToken(1);
    else
    {
        // The guard must end with this block: it rebuilds the list for the search and puts status
        // 188 back before the IDEX dialog saves and sets it.
        JobListGuardC guard;
        n = findJobListEntryFrom(cad ? getSerialCurrentJobNumber() : 1);
    }
    if (!isJobListNumber(n) || !selectSerialJob(n, false))
    {
        sendReplyCode(SERIAL_REPLY_REJECTED);
        return false;
    }
    // The handshake comes before the dialog, whose constructor already sends to the computer.
    if (cad)
        enterCadHandshake();
    DialogAdgC* dialog = nullptr;
    if (format == JOBRCV_FORMAT_IDEX)
        dialog = new IdexRcvCrdDlgC();
    else
    {
        if (numberGiven)
        {
            if (!eraseSerialJobFixPoints(n, true))
            {
                sendReplyCode(SERIAL_REPLY_REJECTED);
                return false;
            }
            // The recreated job may stand elsewhere in the rebuilt list.
            n = getSerialCurrentJobNumber();
        }
        dialog = new JobRcvCrdDlgC(n);
    }
    return startTransfer(dialog);
}

bool JobRcvCrdC::stop()
{
    // A time-out left running would end the next list.
    getSerialTimeoutTimer().release();
    return stopTransfer();
}
