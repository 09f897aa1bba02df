/*
 * Turns a job transfer command into the application that carries it out, once its target job is
 * current. The job number comes from the command itself or from a search of the job list.
 * makeCurrent sends the rejection, so a null result after a failed check needs no second reply.
 * SND commands create JobRcv classes and RCV commands JobSnd classes; keep that crossing when
 * adding a case.
 */
#include "app/online/SerialJobTransfers.h"

#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/framework/DevFacade.h"
#include "app/online/JobListGuardC.h"
#include "app/online/JobRcvCrdC.h"
#include "app/online/JobSndCrdC.h"
#include "app/online/JobSndMeaC.h"
#include "app/online/SerialCommandParser.h"
#include "app/exchange/serial/SerialJobList.h"

namespace
{
enum : int
{
    TRANSFER_SND_COORD = 274,
    TRANSFER_JOB_SND_COORD = 275,
    TRANSFER_RCV_COORD = 276,
    TRANSFER_RCV_OBSERV = 277,
    TRANSFER_JOB_RCV_COORD = 278,
    TRANSFER_JOB_RCV_OBSERV = 279,
    TRANSFER_CAD_LINE = 294,
};
const unsigned short TRANSFER_STATUS_FORMAT = 136;

// The first job of the list from number `from` on, under a guard.
int firstJobFrom(int from)
{
    // The guard covers the search alone and is gone before makeCurrent selects the job.
    JobListGuardC guard;
    return findJobListEntryFrom(from);
}

// The first "Apa CAD" format becomes the output format.
void selectFirstCadFormat()
{
    FormatListC formats(false);
    // Without a match selectFormat is not called.
    for (std::int32_t position = FormatListC::DXF_POSITION; position < formats.getFormatCount(); ++position)
        if (formats.isApaCadFormat(position))
        {
            formats.selectFormat(position);
            return;
        }
}

bool makeCurrent(int n)
{
    if (selectSerialJob(n, false))
        return true;
    sendReplyCode(SERIAL_REPLY_REJECTED);
    return false;
}
} // namespace

ApplicationC* startSerialJobTransfer(int command)
{
    switch (command)
    {
    case TRANSFER_SND_COORD:
    {
        const int n = firstJobFrom(1);
        // Set before the job check, so the status is 0 even when the command is then rejected.
        devSetStatus(TRANSFER_STATUS_FORMAT, 0);
        return makeCurrent(n) ? new JobRcvCrdC() : nullptr;
    }
    case TRANSFER_JOB_SND_COORD:
        return makeCurrent(getSerialNumberToken(1)) ? new JobRcvCrdC() : nullptr;
    case TRANSFER_RCV_COORD:
        return makeCurrent(firstJobFrom(1)) ? new JobSndCrdC(true) : nullptr;
    case TRANSFER_RCV_OBSERV:
        return makeCurrent(firstJobFrom(1)) ? new JobSndMeaC(true) : nullptr;
    case TRANSFER_JOB_RCV_COORD:
        return makeCurrent(getSerialNumberToken(1)) ? new JobSndCrdC(false) : nullptr;
    case TRANSFER_JOB_RCV_OBSERV:
        return makeCurrent(getSerialNumberToken(1)) ? new JobSndMeaC(false) : nullptr;
    case TRANSFER_CAD_LINE:
    {
        const int current = getSerialCurrentJobNumber();
        // The search includes the current job: with job 4 current it starts at 4, with none it
        // starts at 1.
        const int n = firstJobFrom(current > 0 ? current : 1);
        selectFirstCadFormat();
        return makeCurrent(n) ? new JobRcvCrdC() : nullptr;
    }
    default:
        return nullptr;
    }
}

bool isSerialJobTransfer(int command)
{
    // The range test relies on 274 to 279 being consecutive; 294 stands apart and is tested by
    // itself.
    return (command >= TRANSFER_SND_COORD && command <= TRANSFER_JOB_RCV_OBSERV) || command == TRANSFER_CAD_LINE;
}

bool jobTransferNamesNumber(int command)
{
    return command == TRANSFER_JOB_SND_COORD || command == TRANSFER_JOB_RCV_COORD || command == TRANSFER_JOB_RCV_OBSERV;
}
