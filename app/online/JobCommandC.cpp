/*
 * Maps a parsed command code to one action on the serial job list and answers the computer within
 * the same call. run() reads the number token and picks the action; most actions end in
 * sendJobLine on success and in a reply code on failure. The guard member rebuilds the list before
 * run() can be called, so the numbers refer to a fresh list.
 */
#include "app/online/JobCommandC.h"

#include "app/exchange/export/OutputChannel.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/online/SerialCommandParser.h"
#include "app/exchange/serial/SerialJobList.h"

namespace
{
enum : int
{
    // Code 283 is absent, so run() returns false for it; 289 and 290 have no name but fall in the
    // range of the SET_NAME codes.
    JOB_CMD_ERASE_COORD = 280,
    JOB_CMD_ERASE_OBSERV = 281,
    JOB_CMD_CONF = 282,
    JOB_CMD_ERASE_COORD_N = 284,
    JOB_CMD_ERASE_N = 285,
    JOB_CMD_ERASE_OBSERV_N = 286,
    JOB_CMD_SET_N = 287,
    JOB_CMD_SET_NAME = 288,
    JOB_CMD_SET_NAME_LAST = 291,
    JOB_CMD_CONF_ERASE = 292,
};

const char JOB_COMMAND_EMPTY_NAME[] = "";
} // namespace

JobCommandC::JobCommandC() : m_name(JOB_COMMAND_EMPTY_NAME) {}

bool JobCommandC::run(int command)
{
    // Read for every command, but used only by those that take a number.
    const int n = getSerialNumberToken(1);
    switch (command)
    {
    case JOB_CMD_CONF:
        reportCurrent();
        return true;
    case JOB_CMD_SET_N:
        select(n);
        return true;
    case JOB_CMD_ERASE_N:
        eraseJob(n);
        return true;
    case JOB_CMD_ERASE_COORD:
    case JOB_CMD_ERASE_OBSERV:
    case JOB_CMD_ERASE_COORD_N:
    case JOB_CMD_ERASE_OBSERV_N:
        erasePart(command, n);
        return true;
    case JOB_CMD_CONF_ERASE:
        eraseAll();
        return true;
    default:
        break;
    }
    // Codes 288 to 291 share one path, because create() finds out from the tokens themselves which
    // extras were given.
    if (command >= JOB_CMD_SET_NAME && command <= JOB_CMD_SET_NAME_LAST)
    {
        create(n);
        return true;
    }
    return false;
}

void JobCommandC::sendJobLine(int n)
{
    const char* name = JOB_COMMAND_EMPTY_NAME;
    getJobListEntry(n, name);
    // This keeps the pointer, not a copy of the text; it stays the empty string if the lookup sets
    // no name.
    m_name = name;
    m_number = n;
    m_fixCount = getJobFixPointCount(n);
    m_measCount = getJobMeasCount(n);
    formatSerialJobLine(outputLineBuffer(), OUTPUT_LINE_SIZE, n);
    writeOutputLine();
}

void JobCommandC::reportCurrent()
{
    // Number 0 means that there is no current job to report.
    const int current = getSerialCurrentJobNumber();
    if (current == 0)
    {
        sendReplyCode(SERIAL_REPLY_REJECTED);
        return;
    }
    sendJobLine(current);
}

void JobCommandC::select(int n)
{
    selectSerialJob(n, false);
    // Success is judged by the job that is current afterwards, not by what the selection returns.
    if (getSerialCurrentJobNumber() != n)
    {
        sendReplyCode(SERIAL_REPLY_REJECTED);
        return;
    }
    sendJobLine(n);
}

void JobCommandC::create(int n)
{
    if (!isJobListNumber(n))
    {
        sendReplyCode(SERIAL_REPLY_REJECTED);
        return;
    }
    // The name is the token after SET whatever its kind; creator and notes
    // are the name tokens after the number, in order.
    const SerialTokenT* nameToken = getSerialToken(2);
    // Extras fill up without gaps: if tokens 4 and 6 are names and 5 is not, they become extras[0]
    // and extras[1]. Unused places stay null.
    const char* extras[3] = {nullptr, nullptr, nullptr};
    int extra = 0;
    for (int i = 4; i < getSerialTokenCount() && extra < 3; ++i)
    {
        const SerialTokenT* token = getSerialToken(i);
        if (token->kind == SERIAL_TOKEN_NAME)
            extras[extra++] = token->text;
    }
    if (nameToken == nullptr || !createSerialJob(nameToken->text, n, extras[0], extras[1], extras[2]))
    {
        sendReplyCode(SERIAL_REPLY_JOB_FAILED);
        return;
    }
    // The line is for the job that is current after the creation, which need not be number n.
    sendJobLine(getSerialCurrentJobNumber());
}

void JobCommandC::eraseJob(int n)
{
    bool erased = false;
    {
        // The inner block ends the busy state before the answer goes out.
        BusyStateGuardC busy;
        erased = eraseSerialJob(n);
    }
    if (!erased)
    {
        sendReplyCode(SERIAL_REPLY_REJECTED);
        return;
    }
    sendJobLine(n);
}

void JobCommandC::erasePart(int command, int n)
{
    // The numbered codes 284 and 286 work on job n and answer with its job line; 280 and 281 work
    // on the current job and answer with a plain reply code.
    const bool numbered = command == JOB_CMD_ERASE_COORD_N || command == JOB_CMD_ERASE_OBSERV_N;
    const int target = numbered ? n : getSerialCurrentJobNumber();
    bool erased = false;
    {
        BusyStateGuardC busy;
        if (command == JOB_CMD_ERASE_COORD || command == JOB_CMD_ERASE_COORD_N)
            erased = eraseSerialJobFixPoints(target, false);
        else
            erased = eraseSerialJobMeasurements(target);
    }
    if (!erased)
        sendReplyCode(SERIAL_REPLY_REJECTED);
    else if (numbered)
        sendJobLine(n);
    else
        sendReplyCode(SERIAL_REPLY_OK);
}

void JobCommandC::eraseAll()
{
    {
        BusyStateGuardC busy;
        eraseAllSerialJobs();
    }
    sendReplyCode(SERIAL_REPLY_OK);
}
