#include "app/services/CurrentJob.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/framework/DevFacade.h"
#include "app/framework/FixStringT.h"
#include "app/graphics/BusyStateAdgC.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/IndividualMsgBoxC.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/PointIds.h"
#include "app/services/SerialRecords.h"
#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSJobIteratorC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUserIteratorC.h"
#include "app/storage/ISDatabaseC.h"
#include "platform/CoreTypes.h"

namespace
{
const unsigned short CURRENT_JOB_TEXT = 913;
const unsigned short CURRENT_JOB_CREATOR = 914;
const unsigned short CURRENT_JOB_TO_SERIAL = 76;
const TEXT_ID CURRENT_JOB_DEFAULT_NAME = 1;
const std::int16_t CURRENT_JOB_BUSY_ADGET = 21;
// The free-text box of a job that cannot be opened: title, three lines
// between the job's name and the job that is current now ("a new job" when
// none is).
const TEXT_ID CURRENT_JOB_UNOPENED_TITLE = 23605;
const TEXT_ID CURRENT_JOB_UNOPENED_LINES[] = {23606, 23607, 23608};
const TEXT_ID CURRENT_JOB_UNOPENED_NO_OTHER = 23609;
// The same box for the default job, whose file is moved aside: title, the
// job's name, a line, the file's new name, the new job.
const TEXT_ID CURRENT_JOB_UNOPENED_KEPT_AS = 23620;
const TEXT_ID CURRENT_JOB_UNOPENED_NEW_DEFAULT = 23621;
// A file the start left out: in use by another program (two lines), and the
// job current now ("Current job:" and its name, or a new job to come).
const TEXT_ID CURRENT_JOB_UNOPENED_IN_USE[] = {23640, 23641};
const TEXT_ID CURRENT_JOB_UNOPENED_NOW = 23642;
const TEXT_ID CURRENT_JOB_UNOPENED_NOW_NEW = 23643;
// A file of the job in use by another program after the start: the
// operation stored nothing and the job is tried again (two lines after the
// first line of the in-use box).
const TEXT_ID CURRENT_JOB_IN_USE_NOW[] = {23650, 23651};
// A file of a commit the start cannot decide: sound, holding an unfinished
// change, kept until the job folder can decide it (three lines).
const TEXT_ID CURRENT_JOB_UNOPENED_UNDECIDED[] = {23652, 23653, 23654};
// A file the start does not open: it is a link (two lines), or its journal
// is not a file (three lines).
const TEXT_ID CURRENT_JOB_UNOPENED_LINK[] = {23655, 23656};
const TEXT_ID CURRENT_JOB_UNOPENED_JOURNAL[] = {23657, 23658, 23659};
// A job, or a file the start does not open, in a job folder reached through
// a link: nothing opens or is made there (four lines).
const TEXT_ID CURRENT_JOB_FOLDER_LINK[] = {23622, 23623, 23624, 23625};
// Characters a line of the box shows.
const std::size_t CURRENT_JOB_LINE_FITS = 31;

void readCurrentJobName(char (&name)[DEV_SYS_TEXT_SIZE])
{
    if (devGetSysAscii(CURRENT_JOB_TEXT, name) != 0)
        name[0] = '\0';
    name[DEV_SYS_TEXT_SIZE - 1] = '\0';
}

bool currentJobToSerial()
{
    short value = 0;
    return devGetStatus(CURRENT_JOB_TO_SERIAL, value) == 0 && value != 0;
}

double currentJobValue(unsigned short id)
{
    double display = 0.0;
    double value = INVALID_DOUBLE;
    if (devGetSysValue(id, VALUE_CURRENT, display, value) != 0)
        return INVALID_DOUBLE;
    return value;
}

TimeStampT currentJobNow()
{
    TimeStampT stamp;
    makeCurrentTimeStamp(stamp);
    return stamp;
}

void currentJobMemoryFull()
{
    // Names the job in use instead when another program holds its file.
    IntMemoryFullDlgC box;
    box.run();
}

// A stored field differs when it lies outside the current value +- tolerance.
bool currentJobDiffers(double stored, double current, double tolerance)
{
    return stored < current - tolerance || stored > current + tolerance;
}

bool correctionsDiffer(const FSCorrectionsC& stored)
{
    struct FieldT
    {
        unsigned short id;
        double stored;
        double tolerance;
    };
    const FieldT fields[] = {
        {531, stored.getPressure(), 0.005},
        {532, stored.getDryTemperature(), 0.005},
        {525, stored.getIndividualPpm(), 0.005},
        {538, stored.getRefractionCoefficient(), 0.0005},
        {536, stored.getScaleFactorCentralMeridian(), 0.0000001},
        {524, stored.getProjectionPpm(), 0.005},
        {522, stored.getAtmosphericPpm(), 0.0000001},
        {534, stored.getReductionHeight(), 0.00005},
        {535, stored.getOffsetCentralMeridian(), 0.00005},
        {523, stored.getHeightReductionPpm(), 0.00005},
    };
    for (const FieldT& field : fields)
        if (currentJobDiffers(field.stored, currentJobValue(field.id), field.tolerance))
            return true;
    return false;
}

void currentJobSetOut(FSRecordRefT* out, const FSRecordRefT& ref)
{
    if (out != nullptr)
        *out = ref;
}

// One of the job's files (its measurements, its points) was refused when the
// storage opened, or is found damaged now (damaged, or no job file of ours);
// it is kept as it is, and nothing is recorded into the job.
bool currentJobFileRejected(const char* name)
{
    FSStorageC* storage = FSStorageC::getInstance();
    if (storage == nullptr || name[0] == '\0')
        return false;
    ISDatabaseC& database = storage->getDatabase();
    // Both asked: each file found damaged is refused from here on.
    const bool measurements = database.isJobFileSound(name, FS_CONTENT_MEASUREMENT);
    const bool points = database.isJobFileSound(name, FS_CONTENT_FIXPOINT);
    return !measurements || !points;
}

void readDefaultJobName(char (&name)[DEV_SYS_TEXT_SIZE])
{
    FixStringT text;
    text.loadText(CURRENT_JOB_DEFAULT_NAME);
    text.toNarrow(name, sizeof name);
    name[DEV_SYS_TEXT_SIZE - 2] = '\0';
}

// The box of a job that cannot be opened: the title, the job's name and
// four lines.
int showUnopenedJobBox(const char* name, FixStringT (&lines)[IndividualMsgBoxC::LINES])
{
    FixStringT title;
    title.loadText(CURRENT_JOB_UNOPENED_TITLE);
    lines[0].assignNarrow(name);
    IndividualMsgBoxC box(title, lines[0], lines[1], lines[2], lines[3], lines[4]);
    return box.run();
}

// The box's lines after the name (its first line), from a table of texts.
template <std::size_t N>
void loadBoxLines(FixStringT (&lines)[IndividualMsgBoxC::LINES], const TEXT_ID (&texts)[N])
{
    static_assert(N < IndividualMsgBoxC::LINES, "the name takes the first line");
    for (std::size_t i = 0; i < N; ++i)
        lines[i + 1].loadText(texts[i]);
}

// Whether the job folder is reached through a link: no job there is opened
// or made, whatever its name.
bool jobFolderLinked()
{
    FSStorageC* storage = FSStorageC::getInstance();
    return storage != nullptr && storage->getDatabase().isJobFolderLinked();
}

void jobFolderLinkLines(FixStringT (&lines)[IndividualMsgBoxC::LINES])
{
    loadBoxLines(lines, CURRENT_JOB_FOLDER_LINK);
}

// The box of a job that cannot be opened or made: its folder is reached
// through a link. Nothing is stored until the link is gone.
void showJobFolderLinkBox(const char* name)
{
    devDbgLogPrintf("QELM", "CurrentJob", "job %s not opened or made: the job folder is reached through a link",
                    name);
    FixStringT lines[IndividualMsgBoxC::LINES];
    jobFolderLinkLines(lines);
    showUnopenedJobBox(name, lines);
}

bool isDefaultJobName(const char* name)
{
    char fallback[DEV_SYS_TEXT_SIZE] = {};
    readDefaultJobName(fallback);
    return name[0] != '\0' && ISDatabaseC::makeFileName(name, FS_CONTENT_MEASUREMENT) ==
                                   ISDatabaseC::makeFileName(fallback, FS_CONTENT_MEASUREMENT);
}

// A file of the job kept as it is for a later start: a commit only that
// start can decide (its journal beside it), in use by another program, or
// damaged and not movable aside (refused at every start).
bool jobFileHeldForLaterStart(const char* name)
{
    FSStorageC* storage = FSStorageC::getInstance();
    if (storage == nullptr)
        return false;
    const ISDatabaseC& database = storage->getDatabase();
    for (const int type : {FS_CONTENT_MEASUREMENT, FS_CONTENT_FIXPOINT})
        if (database.isJobFileUndecided(name, type) || database.isJobFileInUse(name, type) ||
            database.isJobFileKeptDamaged(name, type))
            return true;
    return false;
}

// The default job's file held so keeps the default job's name taken for
// this start. The default job is then made
// under the name and the first free number ("DEFAULT2"), whose files are
// none of the held ones; one made so before is taken again. False when no
// number is free.
bool defaultJobStandIn(const char* base, char (&standIn)[DEV_SYS_TEXT_SIZE])
{
    for (int number = 2; number <= 99; ++number)
    {
        const std::string digits = std::to_string(number);
        // Within the name's length, so the number is in the file's name too.
        std::string candidate(base, std::min(std::strlen(base), static_cast<std::size_t>(FS_TEXT_MAX) - digits.size()));
        candidate += digits;
        if (currentJobFileRejected(candidate.c_str()))
            continue;
        std::snprintf(standIn, sizeof standIn, "%s", candidate.c_str());
        return true;
    }
    return false;
}

// The default job is made whenever no other job is there: a refused file
// under its name would end every recording in the memory-full box, so that
// file is moved aside (unchanged) and the box says where. True when it was;
// the caller makes the new default job.
bool keepDefaultJobFileAside(const char* name)
{
    FSStorageC* storage = FSStorageC::getInstance();
    std::string keptAs;
    if (storage == nullptr || !isDefaultJobName(name))
        return false;
    // Whichever of its files was refused goes aside (the points' file too).
    bool keptAside = false;
    for (const int type : {FS_CONTENT_MEASUREMENT, FS_CONTENT_FIXPOINT})
    {
        std::string kept;
        if (storage->getDatabase().keepRejectedFileAside(name, type, kept))
        {
            keptAside = true;
            if (keptAs.empty())
                keptAs = kept;
        }
    }
    if (!keptAside)
        return false;
    devDbgLogPrintf("QELM", "CurrentJob", "job %s cannot be opened: its file is kept as %s, a new one is made", name,
                    keptAs.c_str());
    FixStringT lines[IndividualMsgBoxC::LINES];
    lines[1].loadText(CURRENT_JOB_UNOPENED_LINES[0]);
    lines[2].loadText(CURRENT_JOB_UNOPENED_KEPT_AS);
    lines[3].assignNarrow(keptAs.c_str());
    lines[4].loadText(CURRENT_JOB_UNOPENED_NEW_DEFAULT);
    showUnopenedJobBox(name, lines);
    return true;
}

// The lines of a file the start left out, after the job's name: why, and
// where the file is (moved aside, or kept as it is for the next start).
// True when the new name takes the last line too: one longer than a line
// (a long job name) goes on with its ".damaged" there, never cut.
bool leftOutLines(const ISDatabaseC::LeftOutT& leftOut, FixStringT (&lines)[IndividualMsgBoxC::LINES])
{
    // Kept under its own name: what stops it is the news, not where it is.
    if (leftOut.undecided)
    {
        loadBoxLines(lines, CURRENT_JOB_UNOPENED_UNDECIDED);
        return false;
    }
    // The folder is the link, not the file: named as the cause.
    if (leftOut.block == ISDatabaseC::LeftOutT::BLOCK_LINK && jobFolderLinked())
    {
        jobFolderLinkLines(lines);
        return true;
    }
    if (leftOut.block == ISDatabaseC::LeftOutT::BLOCK_LINK)
    {
        loadBoxLines(lines, CURRENT_JOB_UNOPENED_LINK);
        return false;
    }
    if (leftOut.block == ISDatabaseC::LeftOutT::BLOCK_JOURNAL)
    {
        loadBoxLines(lines, CURRENT_JOB_UNOPENED_JOURNAL);
        return false;
    }
    lines[1].loadText(CURRENT_JOB_UNOPENED_LINES[0]);
    if (leftOut.keptAs.empty())
    {
        lines[2].loadText(CURRENT_JOB_UNOPENED_IN_USE[0]);
        lines[3].loadText(CURRENT_JOB_UNOPENED_IN_USE[1]);
        return false;
    }
    lines[2].loadText(CURRENT_JOB_UNOPENED_KEPT_AS);
    const std::string& keptAs = leftOut.keptAs;
    if (keptAs.size() <= CURRENT_JOB_LINE_FITS || keptAs.compare(0, leftOut.file.size(), leftOut.file) != 0)
    {
        lines[3].assignNarrow(keptAs.c_str());
        return false;
    }
    lines[3].assignNarrow(leftOut.file.c_str());
    lines[4].assignNarrow(keptAs.c_str() + leftOut.file.size());
    return true;
}

// Whether a file of the current job is held for its undecided commit.
bool currentJobUndecided(const char* name)
{
    FSStorageC* storage = FSStorageC::getInstance();
    return storage != nullptr && (storage->getDatabase().isJobFileUndecided(name, FS_CONTENT_MEASUREMENT) ||
                                  storage->getDatabase().isJobFileUndecided(name, FS_CONTENT_FIXPOINT));
}

// The file of the current job the start left out (either of its files).
bool currentJobLeftOut(const char* name, ISDatabaseC::LeftOutT& leftOut)
{
    FSStorageC* storage = FSStorageC::getInstance();
    return storage != nullptr && (storage->getDatabase().leftOutAtOpen(name, FS_CONTENT_MEASUREMENT, leftOut) ||
                                  storage->getDatabase().leftOutAtOpen(name, FS_CONTENT_FIXPOINT, leftOut));
}
} // namespace

bool isJobLoadable(const char* name)
{
    return name != nullptr && name[0] != '\0' && loadJob(name) != nullptr;
}

bool replaceUnopenableCurrentJob()
{
    char name[DEV_SYS_TEXT_SIZE] = {};
    readCurrentJobName(name);
    // A job whose measurements load may still have a damaged points' file.
    if (name[0] == '\0' || !currentJobFileRejected(name))
        return false;
    // No job opens or is made in a job folder reached through a link: none
    // is tried (a stand-in would be made where the link leads, refused at
    // the next start and made again). The job keeps its name; told once.
    if (jobFolderLinked())
    {
        ISDatabaseC::LeftOutT leftOut;
        currentJobLeftOut(name, leftOut);
        showJobFolderLinkBox(name);
        return true;
    }
    if (keepDefaultJobFileAside(name))
    {
        openOrCreateDefaultJob(0, false);
        return true;
    }
    devDbgLogPrintf("QELM", "CurrentJob", "current job %s cannot be opened: its file is kept, another job is current",
                    name);
    selectValidCurrentJob();
    char other[DEV_SYS_TEXT_SIZE] = {};
    readCurrentJobName(other);
    // The default job held as it is and no other job: the job that takes
    // the records is made now, under another name, and the box names it.
    if (other[0] == '\0' && isDefaultJobName(name) && jobFileHeldForLaterStart(name))
    {
        openOrCreateDefaultJob(0, false);
        readCurrentJobName(other);
        if (!isJobLoadable(other))
            other[0] = '\0';
    }
    FixStringT lines[IndividualMsgBoxC::LINES];
    ISDatabaseC::LeftOutT leftOut;
    if (currentJobLeftOut(name, leftOut))
    {
        // Moved aside or in use: where the file is takes the line that
        // names the current job alone; the file's name goes first.
        const bool lastLineTaken = leftOutLines(leftOut, lines);
        if (!lastLineTaken && other[0] != '\0')
        {
            lines[4].loadText(CURRENT_JOB_UNOPENED_NOW);
            lines[4].appendChar(' ');
            lines[4].appendNarrow(other);
        }
        else if (!lastLineTaken)
            lines[4].loadText(CURRENT_JOB_UNOPENED_NOW_NEW);
    }
    else if (currentJobUndecided(name))
    {
        // Sound, and taken once the job folder can decide its commit.
        loadBoxLines(lines, CURRENT_JOB_UNOPENED_UNDECIDED);
        if (other[0] != '\0')
        {
            lines[4].loadText(CURRENT_JOB_UNOPENED_NOW);
            lines[4].appendChar(' ');
            lines[4].appendNarrow(other);
        }
        else
            lines[4].loadText(CURRENT_JOB_UNOPENED_NOW_NEW);
    }
    else
    {
        loadBoxLines(lines, CURRENT_JOB_UNOPENED_LINES);
        if (other[0] != '\0')
            lines[4].assignNarrow(other);
        else
            lines[4].loadText(CURRENT_JOB_UNOPENED_NO_OTHER);
    }
    showUnopenedJobBox(name, lines);
    return true;
}

void nameJobFilesLeftOut()
{
    FSStorageC* storage = FSStorageC::getInstance();
    ISDatabaseC::LeftOutT leftOut;
    while (storage != nullptr && storage->getDatabase().takeUnnamedLeftOut(leftOut))
    {
        devDbgLogPrintf("QELM", "CurrentJob", "job file %s left out at the start%s%s", leftOut.file.c_str(),
                        leftOut.keptAs.empty() ? ": in use by another program"
                        : leftOut.undecided    ? ", its commit undecided, kept as "
                        : leftOut.block == ISDatabaseC::LeftOutT::BLOCK_LINK    ? ", a link, not opened, kept as "
                        : leftOut.block == ISDatabaseC::LeftOutT::BLOCK_JOURNAL ? ", its journal not a file, kept as "
                                                                                 : ", kept as ",
                        leftOut.keptAs.c_str());
        FixStringT lines[IndividualMsgBoxC::LINES];
        // Held for its commit: kept unchanged under its own name.
        leftOutLines(leftOut, lines);
        // A file busy at the start, or one held for its commit, was not
        // read: named by its file.
        showUnopenedJobBox(leftOut.name.empty() ? leftOut.file.c_str() : leftOut.name.c_str(), lines);
    }
}

namespace
{
// The job nameCurrentJobInUse names, and with anyJob any other job found
// busy in this action when the current one is not; taken as told.
bool takeJobInUse(bool anyJob, std::string& held)
{
    FSStorageC* storage = FSStorageC::getInstance();
    if (storage == nullptr)
        return false;
    char current[DEV_SYS_TEXT_SIZE] = {};
    readCurrentJobName(current);
    // Both taken: told once in this action (the files are not waited for
    // again in it; the next action waits for them again).
    ISDatabaseC& database = storage->getDatabase();
    held.clear();
    const bool measurements = current[0] != '\0' && database.takeJobFileBusy(current, FS_CONTENT_MEASUREMENT);
    const bool points = current[0] != '\0' && database.takeJobFileBusy(current, FS_CONTENT_FIXPOINT);
    if (measurements || points)
        held = current;
    // Another job the action wrote, whose file is the one held.
    else if (anyJob && database.takeBusyJob(held))
    {
        database.takeJobFileBusy(held, FS_CONTENT_MEASUREMENT);
        database.takeJobFileBusy(held, FS_CONTENT_FIXPOINT);
    }
    // Told already in this action and failing again for it: named again,
    // never taken for a full memory.
    else if (current[0] != '\0' && (database.isJobFileBusy(current, FS_CONTENT_MEASUREMENT) ||
                                    database.isJobFileBusy(current, FS_CONTENT_FIXPOINT)))
        held = current;
    else
        return false;
    return true;
}

bool nameJobInUse(int* answer, bool anyJob)
{
    std::string held;
    if (!takeJobInUse(anyJob, held))
        return false;
    const int shown = showJobInUseBox(held.c_str());
    if (answer != nullptr)
        *answer = shown;
    return true;
}
} // namespace

bool nameCurrentJobInUse(int* answer)
{
    return nameJobInUse(answer, false);
}

bool nameHeldJobInUse(int* answer)
{
    return nameJobInUse(answer, true);
}

std::string takeHeldJobInUse()
{
    std::string held;
    takeJobInUse(true, held);
    return held;
}

int showJobInUseBox(const char* name)
{
    devDbgLogPrintf("QELM", "CurrentJob", "job %s: its file is in use by another program, nothing stored", name);
    FixStringT lines[IndividualMsgBoxC::LINES];
    lines[1].loadText(CURRENT_JOB_UNOPENED_LINES[0]);
    lines[2].loadText(CURRENT_JOB_UNOPENED_IN_USE[0]);
    lines[3].loadText(CURRENT_JOB_IN_USE_NOW[0]);
    lines[4].loadText(CURRENT_JOB_IN_USE_NOW[1]);
    return showUnopenedJobBox(name, lines);
}

bool ensureJobOpen(std::uint8_t code)
{
    char name[DEV_SYS_TEXT_SIZE] = {};
    readCurrentJobName(name);
    // Nothing goes into a job one of whose files is damaged.
    if (isJobLoadable(name) && !currentJobFileRejected(name))
        return true;
    // Another program holds its file now: neither replaced nor made again.
    if (nameCurrentJobInUse())
        return false;
    // A job whose file is kept damaged cannot be made again under its name.
    if (replaceUnopenableCurrentJob())
    {
        readCurrentJobName(name);
        if (isJobLoadable(name))
            return true;
        // Told why no job can be made there: not tried again.
        if (jobFolderLinked())
            return false;
    }
    if (name[0] == '\0')
        return openOrCreateDefaultJob(code, false);
    // Inside a caller's transaction (a program's key press) the caller's
    // commit ends it.
    FSStorageC* storage = FSStorageC::getInstance();
    const bool own = storage != nullptr && storage->transaction(FSStorageC::TRANSACTION_BEGIN);
    const bool created = createMeasurementJob("", "", currentJobNow(), false);
    if (own)
        storage->transaction(FSStorageC::TRANSACTION_COMMIT);
    return created;
}

bool openOrCreateDefaultJob(std::uint8_t code, bool withCorrections)
{
    char previous[DEV_SYS_TEXT_SIZE] = {};
    readCurrentJobName(previous);
    char name[DEV_SYS_TEXT_SIZE] = {};
    readDefaultJobName(name);
    char standIn[DEV_SYS_TEXT_SIZE] = {};
    // Its file held for a later start keeps its name taken: recording under
    // it would end in the memory-full box.
    if (!jobFolderLinked() && currentJobFileRejected(name) && !keepDefaultJobFileAside(name) &&
        jobFileHeldForLaterStart(name) && defaultJobStandIn(name, standIn))
    {
        devDbgLogPrintf("QELM", "CurrentJob", "default job %s is held as it is: the default job is %s", name,
                        standIn);
        std::snprintf(name, sizeof name, "%s", standIn);
    }
    devSetSysAscii(CURRENT_JOB_TEXT, name);

    FSStorageC* storage = FSStorageC::getInstance();
    const bool own = storage != nullptr && storage->transaction(FSStorageC::TRANSACTION_BEGIN);
    bool result = isJobLoadable(name) || createMeasurementJob("", "", currentJobNow(), true);
    if (result && withCorrections)
        result = recordCorrections(code, 0, false, nullptr);
    // The job and its corrections together: a failed one (its box shown)
    // leaves neither; a failed commit says so too.
    if (own && result && !storage->transaction(FSStorageC::TRANSACTION_COMMIT))
    {
        result = false;
        currentJobMemoryFull();
    }
    if (own && !result)
        storage->transaction(FSStorageC::TRANSACTION_ROLLBACK);
    // Not made: the current job stays the one it was, never a name without
    // a job.
    if (!result)
    {
        devSetSysAscii(CURRENT_JOB_TEXT, previous);
        restorePointIdFromJob();
    }
    return result;
}

bool createMeasurementJob(const char* note1, const char* note2, const TimeStampT& creationTime,
                          bool restorePointId)
{
    if (currentJobToSerial())
        return true;
    char name[DEV_SYS_TEXT_SIZE] = {};
    readCurrentJobName(name);
    char creator[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(CURRENT_JOB_CREATOR, creator) != 0)
        creator[0] = '\0';

    FSJobC job;
    job.setName(name);
    job.setCreator(creator);
    job.setNote(0, note1 != nullptr ? note1 : "");
    job.setNote(1, note2 != nullptr ? note2 : "");
    job.setCreationTime(creationTime);

    bool result = false;
    FSStorageC* storage = FSStorageC::getInstance();
    if (storage != nullptr && !storage->isMemoryFull() && name[0] != '\0')
    {
        job.setContentType(FS_CONTENT_MEASUREMENT);
        result = job.store();
        if (!result)
            job.deleteJob();
    }
    // Not made as the job folder is reached through a link: the box says so,
    // not that the memory is full.
    if (!result && name[0] != '\0' && jobFolderLinked())
        showJobFolderLinkBox(name);
    else if (!result)
        currentJobMemoryFull();
    if (restorePointId)
        restorePointIdFromJob();
    return result;
}

void selectValidCurrentJob()
{
    BusyStateAdgC busy(CURRENT_JOB_BUSY_ADGET);
    busy.show();
    char name[DEV_SYS_TEXT_SIZE] = {};
    readCurrentJobName(name);
    FSRecordRefT ref;
    if (name[0] != '\0' && findJobRecord(name, ref) && !currentJobFileRejected(name))
        return;

    // One pass: with every listed job unloadable a wrapping walk never ends.
    FSJobIteratorC jobs;
    jobs.setWrapAround(false);
    if (jobs.start(false))
    {
        do
        {
            const char* candidate = jobs.getJobName();
            if (candidate != nullptr && candidate[0] != '\0' && findJobRecord(candidate, ref) &&
                isJobLoadable(candidate) && !currentJobFileRejected(candidate))
            {
                devSetSysAscii(CURRENT_JOB_TEXT, candidate);
                return;
            }
        } while (jobs.next());
    }
    devSetSysAscii(CURRENT_JOB_TEXT, "");
}

double getJobMemoryUsePercent()
{
    FSStorageC* storage = FSStorageC::getInstance();
    if (storage == nullptr || storage->isOpenFailed() || !storage->getDatabase().isOpen())
        return 0.0;
    return (1.0 - storage->getDatabase().getUsageRatio()) * 100.0;
}

bool recordCorrectionsIfNeeded(std::uint8_t code, std::uint8_t subId, FSRecordRefT* out)
{
    char name[DEV_SYS_TEXT_SIZE] = {};
    readCurrentJobName(name);
    FSUserIteratorC corrections;
    corrections.setJobName(name);
    corrections.addItemType(FS_ITEM_CORRECTIONS);
    corrections.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, false);
    if (name[0] == '\0' || !corrections.start(false) || corrections.getCount() <= 0)
        return recordCorrections(code, subId, false, out);
    FSRecordRefT newest;
    corrections.getCurrentRef(newest);
    FSCorrectionsC stored;
    if (!stored.load(newest))
    {
        currentJobSetOut(out, newest);
        return true;
    }
    if (correctionsDiffer(stored))
        return recordCorrections(code, subId, false, out);
    currentJobSetOut(out, newest);
    return true;
}

bool recordCorrections(std::uint8_t code, std::uint8_t subId, bool recordFlag, FSRecordRefT* out)
{
    if (currentJobToSerial())
    {
        // The send's own result: a record the computer never confirmed is
        // not reported as recorded.
        return sendFormatRecordRs232("#CORRECTIONS#", 18, "w") == 0;
    }
    FSStorageC* storage = FSStorageC::getInstance();
    if ((storage == nullptr || !storage->hasJobs(false)) && !openOrCreateDefaultJob(code, false))
        return false;

    char name[DEV_SYS_TEXT_SIZE] = {};
    readCurrentJobName(name);
    FSCorrectionsC record;
    record.setTimeStamp(currentJobNow());
    record.setAppId(code);
    record.setAppSubId(subId);
    record.setJobName(name);
    const double pressure = currentJobValue(531);
    double pressureHeight = INVALID_DOUBLE;
    if (devConvertPress2Hgt(pressure, pressureHeight) != 0)
        pressureHeight = INVALID_DOUBLE;
    // The conversion answers "no value" where it has none; the record keeps that.
    double humidity = INVALID_DOUBLE;
    if (devConvertWetDry2Rel(currentJobValue(533), currentJobValue(532), humidity) != 0)
        humidity = INVALID_DOUBLE;
    record.setAtmosphericPpm(currentJobValue(522));
    record.setPressure(pressure);
    record.setPressureHeight(pressureHeight);
    record.setDryTemperature(currentJobValue(532));
    record.setReductionHeight(currentJobValue(534));
    record.setOffsetCentralMeridian(currentJobValue(535));
    record.setScaleFactorCentralMeridian(currentJobValue(536));
    record.setHeightReductionPpm(currentJobValue(523));
    record.setProjectionPpm(currentJobValue(524));
    record.setIndividualPpm(currentJobValue(525));
    record.setRefractionCoefficient(currentJobValue(538));
    record.setRelativeHumidity(humidity);
    record.setFlag(recordFlag);
    const bool stored = record.store();
    if (stored)
        currentJobSetOut(out, record.getRecordRef());
    else
        currentJobMemoryFull();
    return stored;
}
