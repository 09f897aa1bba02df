/*
 * Takes a line from the serial interface, has it parsed and either carries it out at once or
 * returns an application for the caller to run, such as a list or a transfer. A null result means
 * there is nothing to start. One static state carries the time-out timer, the number flag and the
 * registered list objects from the dispatcher to the transfers. Remote data requests end the
 * remote mode, except the one that keeps it, and one of them stores an uploaded tolerance set.
 */
#include "app/online/SerialDispatcher.h"

#include <cstring>

#include "app/exchange/export/OutputChannel.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventTimerT.h"
#include "app/framework/FixStringT.h"
#include "app/framework/QuillIC.h"
#include "app/framework/RemoteModeIC.h"
#include "app/online/AlnListC.h"
#include "app/online/CodeConfListC.h"
#include "app/online/FormConfListC.h"
#include "app/online/JobCommandC.h"
#include "app/online/JobConfListC.h"
#include "app/online/JobListGuardC.h"
#include "app/online/LangConfListC.h"
#include "app/online/RemoteWords.h"
#include "app/online/SerialCommandParser.h"
#include "app/exchange/serial/SerialHandshake.h"
#include "app/exchange/serial/SerialJobList.h"
#include "app/online/SerialJobTransfers.h"
#include "app/online/SerialSetupTransfers.h"
#include "app/services/MeasurementWrappers.h"
#include "app/storage/FSTolTraverseC.h"
#include "platform/DebugOutput.h"

namespace
{
const unsigned short DISPATCH_STATUS_CHANNEL_A = 80;
const unsigned short DISPATCH_STATUS_CHANNEL_B = 81;
const unsigned short DISPATCH_STATUS_TIMEOUT = 210;
const unsigned short DISPATCH_STATUS_REMOTE_MODE = 250;
const unsigned short DISPATCH_STATUS_ACTIVE = 188;
const char DISPATCH_END_OF_TEXT = 0x1A;

const std::uint8_t TOLERANCE_APP_ID = 100;
const unsigned short TOLERANCE_FIRST_VALUE = 200;
const unsigned short TOLERANCE_KIND_VALUE = 204;
const double TOLERANCE_MAX_COUNT = 6.0;
const TEXT_ID TOLERANCE_KIND_TEXTS[] = {19380, 19381, 19382};
const std::int32_t REMOTE_TOLERANCE_SET = 11;
const std::int32_t REMOTE_KEEP_MODE = 12;

enum : int
{
    DISPATCH_CMD_APP_CONF_LIST = 256,
    DISPATCH_CMD_SETOUT = 257,
    DISPATCH_CMD_CODE_CONF_LIST = 262,
    DISPATCH_CMD_FORM_CONF_LIST = 269,
    DISPATCH_CMD_JOB_CONF_LIST = 283,
    DISPATCH_CMD_ROAD_LIST = 297,
    DISPATCH_CMD_LANG_CONF_LIST = 300,
};

// The three pointers are only registered here: replacing or clearing them deletes nothing, so
// whoever made the object has to release it.
struct DispatcherStateT
{
    EventTimerT timer;
    std::int32_t timeoutSeconds = 0;
    bool numberGiven = false;
    FormatListC* formats = nullptr;
    JobListGuardC* guard = nullptr;
    CodeListFileC* codes = nullptr;
};

DispatcherStateT& serialDispatcherState()
{
    static DispatcherStateT state;
    return state;
}

// The commands that delete: only a line from the cable or USB may run them.
bool serialCommandDeletes(int command)
{
    // JOB/ERASE/5, for example, parses to 285. A deleting command missing from this list would run
    // on any channel, as serialCarryOut asks nothing else about the line's origin.
    switch (command)
    {
    case 258:
    case 263:
    case 270:
    case 275:
    case 280:
    case 281:
    case 284:
    case 285:
    case 286:
    case 292:
    case 293:
    case 298:
        return true;
    default:
        return false;
    }
}

// Transfers in both directions.
bool serialCommandIsTransfer(int command)
{
    return command == 259 || command == 260 || command == 264 || command == 266 || command == 268 ||
           (command >= 273 && command <= 279) || command == 294 || command == 295 || command == 296 ||
           command == 302;
}

bool serialCommandIsJob(int command)
{
    // 283 is left out of the range because it is a configuration list, which serialStartList
    // handles before this test.
    return (command >= 280 && command <= 282) || (command >= 284 && command <= 292);
}

std::uint8_t serialChannelUseType()
{
    // The first channel wins if both are set; 8 stands for neither.
    if (devGetStatusOr(DISPATCH_STATUS_CHANNEL_A, 0) == 1)
        return 5;
    if (devGetStatusOr(DISPATCH_STATUS_CHANNEL_B, 0) == 1)
        return 6;
    return 8;
}

// Remote stake-out mode: the remote word hooks take the following lines;
// without them the mode would swallow every line, so it is refused.
void serialEnterRemoteStakeout()
{
    RemoteModeIC* remote = RemoteModeIC::instance();
    if (remote == nullptr)
    {
        sendReplyCode(SERIAL_REPLY_REJECTED);
        return;
    }
    // The watched words start afresh (the start takes no word from the line).
    std::uint8_t noAnswer = 0;
    // The hooks get this word before the mode is switched on, and they can set noAnswer, in which
    // case no reply is sent from here.
    onRemoteSerialLine("SETOUT", noAnswer, 0);
    devSetStatus(DISPATCH_STATUS_REMOTE_MODE, 1);
    devSetStatus(DISPATCH_STATUS_ACTIVE, 1);
    if (noAnswer == 0)
        sendReplyCode(SERIAL_REPLY_OK);
}

ApplicationC* serialStartList(int command)
{
    switch (command)
    {
    case DISPATCH_CMD_CODE_CONF_LIST:
        return new CodeConfListC();
    case DISPATCH_CMD_FORM_CONF_LIST:
        return new FormConfListC();
    case DISPATCH_CMD_JOB_CONF_LIST:
        return new JobConfListC();
    case DISPATCH_CMD_ROAD_LIST:
        return new AlnListC();
    case DISPATCH_CMD_LANG_CONF_LIST:
        return new LangConfListC();
    default:
        return nullptr;
    }
}

ApplicationC* serialCarryOut(int command, bool wired)
{
    // Comes before every other branch, so a refused command has started or changed nothing in
    // here.
    if (serialCommandDeletes(command) && !wired)
    {
        plat::debugOutput("QELM", "SERIAL", "serial command %d refused: served only on the cable and USB\n", command);
        sendReplyCode(SERIAL_REPLY_REJECTED);
        return nullptr;
    }
    if (command == DISPATCH_CMD_APP_CONF_LIST)
    {
        sendReplyCode(SERIAL_REPLY_OK);
        return nullptr;
    }
    if (command == DISPATCH_CMD_SETOUT)
    {
        serialEnterRemoteStakeout();
        return nullptr;
    }
    // A null result means the command is no list, so the search goes on below.
    if (ApplicationC* list = serialStartList(command))
        return list;
    if (serialCommandIsJob(command))
    {
        JobCommandC job;
        job.run(command);
        return nullptr;
    }
    if (serialCommandIsTransfer(command))
    {
        // The job transfers: the time-out runs from here, each line the
        // transfer takes restarts it.
        if (isSerialJobTransfer(command))
        {
            // Set before the start, because the transfer may ask isSerialNumberGiven while it is
            // being set up. The timer already runs at that point as well, and has to be released
            // if nothing was started; otherwise it would run on without a transfer.
            serialDispatcherState().numberGiven = jobTransferNamesNumber(command);
            restartSerialTimeoutTimer();
            ApplicationC* transfer = startSerialJobTransfer(command);
            if (transfer == nullptr)
                serialDispatcherState().timer.release();
            return transfer;
        }
        // Zero counts as a number given, since only -1 says there is none. CODE/SND/3 sets the
        // flag; SND/CODE clears it.
        serialDispatcherState().numberGiven = getSerialNumberToken(1) >= 0;
        if (isSerialSetupTransfer(command))
        {
            restartSerialTimeoutTimer();
            ApplicationC* transfer = startSerialSetupTransfer(command);
            if (transfer == nullptr)
                serialDispatcherState().timer.release();
            return transfer;
        }
        // Reached by a transfer command that neither group accepts.
        sendReplyCode(SERIAL_REPLY_START_FAILED);
        return nullptr;
    }
    // The code-list, format, alignment and language commands.
    if (!runSerialSetupCommand(command))
        sendReplyCode(SERIAL_REPLY_REJECTED);
    return nullptr;
}
} // namespace

ApplicationC* dispatchSerialCommand(const char* line, QuillIC& main, bool wired)
{
    if (line == nullptr)
        return nullptr;
    // Counted before the line is looked at, so empty, rejected and acknowledgement lines count
    // too.
    countProgramUse(serialChannelUseType());
    if (line[0] == '\0')
        return nullptr;
    DispatcherStateT& state = serialDispatcherState();
    // Forgets what an earlier command registered, so a handler finds null until something is
    // registered anew.
    state.formats = nullptr;
    state.guard = nullptr;
    state.codes = nullptr;
    // The computer's acknowledgement; a running transfer takes it.
    if (std::strcmp(line, "?") == 0)
        return nullptr;
    // Placed after the acknowledgement test, so a question mark leaves the handshake as it is.
    resetSerialHandshake();
    if (line[0] == DISPATCH_END_OF_TEXT && line[1] == '\0')
    {
        sendReplyCode(SERIAL_REPLY_OK);
        return nullptr;
    }
    const int command = parseSerialCommand(line);
    // Also catches the -1 of a rejected line. As returnToMain comes later, a rejected line does
    // not disturb the application now running.
    if (command < SERIAL_CMD_FIRST || command > SERIAL_CMD_LAST)
    {
        sendReplyCode(SERIAL_REPLY_REJECTED);
        return nullptr;
    }
    main.returnToMain();
    state.timeoutSeconds = devGetStatusOr(DISPATCH_STATUS_TIMEOUT, 0);
    return serialCarryOut(command, wired);
}

void handleRemoteDataRequest(std::int32_t request, QuillIC& main)
{
    // Request 12 changes nothing. Requests other than 11 and 12 switch the remote mode off without
    // a reply; 11 stores the tolerance set first and does answer.
    if (request == REMOTE_KEEP_MODE)
        return;
    if (request != REMOTE_TOLERANCE_SET)
    {
        devSetStatus(DISPATCH_STATUS_REMOTE_MODE, 0);
        return;
    }
    main.returnToMain();
    bool stored = false;
    {
        // The block ends the guard before the reply goes out. The mode is switched off whether or
        // not the set could be stored.
        JobListGuardC guard;
        stored = storeUploadedToleranceSet();
        devSetStatus(DISPATCH_STATUS_REMOTE_MODE, 0);
    }
    sendReplyCode(stored ? SERIAL_REPLY_OK : SERIAL_REPLY_REJECTED);
}

void normalizeToleranceKindText(const char* text, char* out, std::size_t size)
{
    if (out == nullptr || size == 0)
        return;
    out[0] = '\0';
    if (text == nullptr)
        return;
    // Texts of 13 characters or more are copied with their quotes, shorter ones without: "A'B"
    // becomes AB. In both cases the output is cut to fit and terminated, so a size of 4 leaves
    // three characters.
    const std::size_t length = std::strlen(text);
    std::size_t o = 0;
    if (length >= 13)
    {
        for (std::size_t i = 0; i < length && o + 1 < size; ++i)
            out[o++] = text[i];
    }
    else
    {
        for (std::size_t i = 0; i < length && i < 12 && o + 1 < size; ++i)
            if (text[i] != '"' && text[i] != '\'')
                out[o++] = text[i];
    }
    out[o] = '\0';
}

// Nothing is stored until the last step, so each early false leaves no partial record behind. The
// four numbers come from temporary values 200 to 203 and the kind text from 204.
bool storeUploadedToleranceSet()
{
    char job[SERIAL_JOB_NAME_LENGTH + 1];
    int number = 0;
    if (!getSerialCurrentJob(job, sizeof job, number))
        return false;
    FSTolTraverseC record;
    TimeStampT now;
    now.setNow();
    record.setTimeStamp(now);
    record.setAppId(TOLERANCE_APP_ID);
    record.setAppSubId(0);
    record.setJobName(job);
    double values[4] = {};
    for (unsigned short i = 0; i < 4; ++i)
    {
        char* text = nullptr;
        double display = 0.0;
        SPL_UNIT unit{};
        char precision = 0;
        if (devGetTempPoolData(static_cast<unsigned short>(TOLERANCE_FIRST_VALUE + i), text, display, values[i], unit,
                               precision) != 0)
            return false;
    }
    // The record's count setting holds 0 to 6.
    if (!(values[3] >= 0.0 && values[3] <= TOLERANCE_MAX_COUNT))
        return false;
    // The range test above is written as a negation so that a NaN fails it too; the count can
    // therefore be converted to an integer below.
    record.setFirstTolerance(values[0]);
    record.setSecondTolerance(values[1]);
    record.setThirdTolerance(values[2]);
    record.setCountSetting(static_cast<std::int16_t>(values[3]));
    record.setName("Uploaded");
    char* kindText = nullptr;
    double display = 0.0;
    double stored = 0.0;
    SPL_UNIT unit{};
    char precision = 0;
    if (devGetTempPoolData(TOLERANCE_KIND_VALUE, kindText, display, stored, unit, precision) != 0 ||
        kindText == nullptr)
        return false;
    // Zero means no match yet and ends in a refusal; a match with the second text gives 2. Only
    // our own text is normalized, so the uploaded one must already have that form.
    std::int16_t kind = 0;
    for (std::int16_t i = 0; i < 3 && kind == 0; ++i)
    {
        FixStringT text;
        text.loadText(TOLERANCE_KIND_TEXTS[i]);
        char narrow[FixStringT::MAX_LENGTH + 1] = {};
        text.toNarrow(narrow, sizeof narrow);
        char normalized[FixStringT::MAX_LENGTH + 1] = {};
        normalizeToleranceKindText(narrow, normalized, sizeof normalized);
        if (std::strcmp(normalized, kindText) == 0)
            kind = static_cast<std::int16_t>(i + 1);
    }
    if (kind == 0)
        return false;
    record.setOptionSetting(kind);
    return record.store();
}

EventTimerT& getSerialTimeoutTimer()
{
    return serialDispatcherState().timer;
}

void restartSerialTimeoutTimer()
{
    DispatcherStateT& state = serialDispatcherState();
    state.timeoutSeconds = devGetStatusOr(DISPATCH_STATUS_TIMEOUT, 0);
    // The running timer is stopped before the setting is judged, so a setting of 0 or less leaves
    // none running. A setting of 30 starts it with 30000.
    state.timer.release();
    if (state.timeoutSeconds > 0)
        state.timer.start(state.timeoutSeconds * 1000);
}

bool isSerialNumberGiven()
{
    return serialDispatcherState().numberGiven;
}

FormatListC* getSerialFormatList()
{
    return serialDispatcherState().formats;
}

void setSerialFormatList(FormatListC* list)
{
    serialDispatcherState().formats = list;
}

JobListGuardC* getSerialJobGuard()
{
    return serialDispatcherState().guard;
}

void setSerialJobGuard(JobListGuardC* guard)
{
    serialDispatcherState().guard = guard;
}

CodeListFileC* getSerialCodeList()
{
    return serialDispatcherState().codes;
}

void setSerialCodeList(CodeListFileC* list)
{
    serialDispatcherState().codes = list;
}
