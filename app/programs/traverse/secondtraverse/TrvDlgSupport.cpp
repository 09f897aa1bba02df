/*
 * Builds the commands that the traverse dialogs hand back to the framework, and wraps the access
 * to the current job and the job registry. Commands are created on the heap and returned to the
 * caller. Functions that take a wide job name convert it with trvNarrow first, so a name that does
 * not fit ends as false before the device or the registry is asked.
 */
#include "app/programs/traverse/secondtraverse/TrvDlgSupport.h"

#include <cstring>

#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/NopCmdC.h"
#include "app/menus/EdmTargetToggle.h"
#include "app/menus/FncDlgC.h"
#include "app/menus/QuickFunctions.h"
#include "app/programs/traverse/secondtraverse/TrvApplC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSTypes.h"

namespace
{
constexpr unsigned short TRVDLG_TEXT_JOB = 913;
constexpr std::int32_t TRVDLG_QUICK_EDM_TARGET = 0;
} // namespace

CommandC* trvReplaceBy(DialogAdgC* next)
{
    auto* replace = new DlgCmdC();
    replace->setOperation(next, DLG_OP_REPLACE);
    return replace;
}

CommandC* trvUserKey(std::int32_t keyCode)
{
    if (getUserKeyFunction(keyCode) == TRVDLG_QUICK_EDM_TARGET)
        toggleEdmTargetMode(TrvApplC::PROGRAM_CODE, true, true);
    else
        devBeepAlarm();
    return new NopCmdC();
}

CommandC* trvFunctionMenu()
{
    auto* open = new DlgCmdC();
    open->setOperation(new FncDlgC(TrvApplC::FNC_RECORDING_CODE, TrvApplC::FNC_CALLER_CODE, TrvApplC::FNC_SUB_ID),
                       DLG_OP_OPEN);
    return open;
}

bool trvCurrentJob(FixStringT& jobName)
{
    char job[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(TRVDLG_TEXT_JOB, job) != 0)
        return false;
    // Forces an end into the last byte, so that assignNarrow finds a terminator even if the device
    // filled the whole buffer.
    job[sizeof job - 1] = 0;
    jobName.assignNarrow(job);
    return job[0] != 0;
}

bool trvSetCurrentJob(const FixStringT& jobName)
{
    char job[FS_TEXT_CAPACITY] = {};
    return trvNarrow(jobName, job) && devSetSysAscii(TRVDLG_TEXT_JOB, job) == 0;
}

bool trvHasJobRecord(const char* jobName)
{
    FSRecordRefT ref;
    return jobName != nullptr && jobName[0] != '\0' && findJobRecord(jobName, ref);
}

bool trvHasJobRecord(const FixStringT& jobName)
{
    char job[FS_TEXT_CAPACITY] = {};
    return trvNarrow(jobName, job) && trvHasJobRecord(job);
}

bool trvNarrow(const FixStringT& text, char (&out)[17])
{
    std::memset(out, 0, sizeof out);
    // The size counts the terminator: 16 characters pass, 17 are refused because 17 >= 17.
    if (text.length() >= sizeof out || !text.toNarrow(out, sizeof out))
    {
        std::memset(out, 0, sizeof out);
        return false;
    }
    return true;
}
