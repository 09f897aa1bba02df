/*
 * Carries an import from a file on the stick into a job, from choosing the job to the closing box.
 * runFirst makes the target job current, creating it unless appending, opens the source and a
 * storage transaction, and hands over to runImport. During the run, commitDue and endBatch decide
 * when commitBatch makes points permanent, and m_kept follows m_stored at those commits. finish
 * then takes either the success path, which commits the rest, or the failure path, which rolls
 * back and deletes a job made here. The import marker, a saved system value with the job's name,
 * spans the time in which a created job is incomplete.
 */
#include "app/data/transfer/DAMImpBaseStsDlgC.h"

#include <cstdio>
#include <cstring>

#include "app/data/manager/DamPointIdExistDlgC.h"
#include "app/data/manager/DamTransferDoneDlgC.h"
#include "app/data/manager/DamTransferFailDlgC.h"
#include "app/exchange/fixpoints/ImportTransactionC.h"
#include "app/framework/DevFacade.h"
#include "app/graphics/BusyStateAdgC.h"
#include "app/services/CurrentJob.h"
#include "app/services/DateTimeTexts.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/ISDatabaseC.h"
#include "platform/ClockC.h"

namespace
{
constexpr std::int16_t IMPORT_BUSY_ADGET = 21;
constexpr TEXT_ID FAULT_IN_LINE = 23794;
constexpr TEXT_ID FAULT_NOTHING_IMPORTED = 23795;
// Both texts go into one box, as its first and second cause line.
constexpr TEXT_ID REFUSED_POINTS_LINES[] = {23817, 23818};

FixStringT importText(TEXT_ID id)
{
    FixStringT text;
    text.loadText(id);
    return text;
}

// Cuts after the last separator of either kind; a path without one is shown whole.
FixStringT importFileName(const std::u16string& path)
{
    const std::size_t slash = path.find_last_of(u"\\/");
    FixStringT text;
    text.assignWide((slash == std::u16string::npos ? path : path.substr(slash + 1)).c_str());
    return text;
}

FixStringT importLineText(std::uint32_t line, std::uint32_t refused)
{
    if (line == 0)
        return FixStringT();
    FixStringT text;
    if (refused > 0)
        text = DamTransferDoneDlgC::refusedText(static_cast<std::int32_t>(refused), static_cast<std::int32_t>(line));
    else
    {
        text = importText(FAULT_IN_LINE);
        char number[16] = {};
        std::snprintf(number, sizeof number, " %u", static_cast<unsigned>(line));
        text.appendNarrow(number);
    }
    text.appendNarrow(";");
    return text;
}
} // namespace

DAMImpBaseStsDlgC::FileFaultBoxC::FileFaultBoxC(TEXT_ID title, const std::u16string& file, TEXT_ID cause1,
                                                TEXT_ID cause2, std::uint32_t line, bool nothingImported,
                                                std::uint32_t refused)
    : IndividualMsgBoxC(importText(title), importFileName(file), importText(cause1), importText(cause2),
                        importLineText(line, refused),
                        nothingImported ? importText(FAULT_NOTHING_IMPORTED) : FixStringT())
{
}

DAMImpBaseStsDlgC::DAMImpBaseStsDlgC(const char* jobName, bool append)
    : ImportStatusDlgC(DIALOG_ID, jobName), m_count(0), m_append(append), m_markerSet(false), m_previousJob(),
      m_lastCommitTick(0)
{
}

DAMImpBaseStsDlgC::~DAMImpBaseStsDlgC()
{
    // An import left without its finish (the application ended under it)
    // keeps nothing of its open batch.
    m_transaction.reset();
    clearImportMarker();
}

// ---- the point-id question ---------------------------------------------------------

std::int32_t DAMImpBaseStsDlgC::conflictModeOfAnswer(std::int32_t answer)
{
    // Answers 2 to 4 settle this one point, 5 to 7 all points that follow: 3 skips one, 6 skips
    // all.
    switch (answer)
    {
    case 2:
        return IMPORT_OVERWRITE_ONE;
    case 3:
        return IMPORT_SKIP_ONE;
    case 4:
        return IMPORT_RENAME_ONE;
    case 5:
        return IMPORT_OVERWRITE_ALL;
    case 6:
        return IMPORT_SKIP_ALL;
    case 7:
        return IMPORT_RENAME_ALL;
    default:
        // Escape or a box that closed itself: asked again at once.
        return IMPORT_ASK;
    }
}

std::int32_t DAMImpBaseStsDlgC::askPointIdConflict(const char* pointId)
{
    // Room for 16 characters and the terminator: a longer id is cut, and the zeroed last byte is
    // never written. A null id is shown as an empty text.
    char id[17] = {};
    if (pointId != nullptr)
        std::strncpy(id, pointId, sizeof id - 1);
    FixStringT shown;
    shown.assignNarrow(id);
    DamPointIdExistDlgC box(shown);
    return conflictModeOfAnswer(box.run());
}

// ---- the target job -------------------------------------------------------------------

bool DAMImpBaseStsDlgC::createTargetJob()
{
    if (m_targetName[0] == '\0')
        return false;
    // The name has to be in the system value first: createMeasurementJob below is not passed it.
    if (devSetSysAscii(VALUE_JOB_NAME, m_targetName) != 0)
        return false;
    BusyStateAdgC busy(IMPORT_BUSY_ADGET);
    busy.show();
    FSStorageC* storage = FSStorageC::getInstance();
    // The job and its corrections record share one transaction, so a failure of either leaves no
    // half-made job behind.
    if (!storage->transaction(FSStorageC::TRANSACTION_BEGIN))
        return false;
    devSetSysAscii(VALUE_CREATOR, "");
    TimeStampT now;
    makeCurrentTimeStamp(now);
    bool created = createMeasurementJob("", "", now, false);
    if (created)
        created = recordCorrections(CORRECTIONS_PROGRAM_CODE, 0, false, nullptr);
    if (!created)
    {
        storage->transaction(FSStorageC::TRANSACTION_ROLLBACK);
        return false;
    }
    return storage->transaction(FSStorageC::TRANSACTION_COMMIT);
}

void DAMImpBaseStsDlgC::setImportMarker()
{
    devSetSysAscii(TEXT_IMPORTED_JOB, m_targetName);
    // In the pool file before the first record: a crash from here on
    // leaves a name the next start can roll back.
    devSaveSysValues();
    m_markerSet = true;
}

void DAMImpBaseStsDlgC::clearImportMarker()
{
    // An append never sets the marker, so this leaves the stored value alone then; a second call
    // does nothing.
    if (!m_markerSet)
        return;
    devSetSysAscii(TEXT_IMPORTED_JOB, "");
    devSaveSysValues();
    m_markerSet = false;
}

// ---- the run ----------------------------------------------------------------------------

void DAMImpBaseStsDlgC::runFirst()
{
    if (stickAbsent())
    {
        setState(STATE_STICK_GONE);
        return;
    }
    bool ready = false;
    // Read before the target becomes current, because finishFailure puts this name back. A failed
    // read leaves it empty.
    if (devGetSysAscii(VALUE_JOB_NAME, m_previousJob) != 0)
        m_previousJob[0] = '\0';
    if (m_append)
        ready = m_targetName[0] != '\0' && devSetSysAscii(VALUE_JOB_NAME, m_targetName) == 0;
    else
        ready = createTargetJob();
    if (!ready)
    {
        // runImport is entered with the failure state already set and no transaction opened, so an
        // implementation must look at the state before it stores anything.
        setState(STATE_NOT_APPLIED);
        runImport();
        return;
    }
    // Only a job this import created may be deleted after a crash.
    if (!m_append)
        setImportMarker();
    devSetStatus(STATUS_TRANSFER_IDLE, 0);
    if (!openSource())
    {
        setState(STATE_UNREADABLE);
        runImport();
        return;
    }
    FSStorageC* storage = FSStorageC::getInstance();
    // With the memory marked full no transaction is tried; the null pointer then takes the same
    // exit as one that did not open.
    if (!storage->isMemoryFull())
        m_transaction = std::make_unique<ImportTransactionC>();
    if (m_transaction == nullptr || !m_transaction->isOpen())
    {
        m_transaction.reset();
        setState(STATE_NOT_APPLIED);
        return;
    }
    m_lastCommitTick = plat::getTickCount();
    runImport();
}

void DAMImpBaseStsDlgC::commitBatch()
{
    if (m_transaction == nullptr)
        return;
    // Only BATCH_FAILED leaves m_kept as it was. With 500 points stored, BATCH_FULL still counts
    // 500 as kept, although the state stops the import.
    const int answer = m_transaction->commitBatch();
    if (answer != ImportTransactionC::BATCH_FAILED)
        m_kept = m_stored;

    m_lastCommitTick = plat::getTickCount();
    if (answer == ImportTransactionC::BATCH_FULL || answer == ImportTransactionC::BATCH_FAILED)
        setState(STATE_STORAGE_FULL);
    else if (answer == ImportTransactionC::BATCH_NOT_BEGUN)
        setState(STATE_NOT_APPLIED);
}

bool DAMImpBaseStsDlgC::commitDue(std::uint32_t pointsSinceCommit) const
{
    // Both conditions must hold: exactly COMMIT_THRESHOLD points are not enough, nor are more of
    // them before the interval has passed.
    return pointsSinceCommit > COMMIT_THRESHOLD &&
           plat::tickElapsed(m_lastCommitTick, plat::getTickCount()) >= COMMIT_INTERVAL_MS;
}

void DAMImpBaseStsDlgC::endBatch(bool commit)
{
    // After a failure nothing more is committed, but the display and progress are still brought up
    // to date.
    if (commit && getState() == STATE_SOUND)
        commitBatch();
    pollAndRedraw();
    updateProgress();
}

// ---- the finish ---------------------------------------------------------------------------

CommandC* DAMImpBaseStsDlgC::finish()
{
    if (getState() == STATE_SOUND && !isDone())
        return nullptr;
    // A new job without a single point counts as a failure, so that finishFailure deletes it; an
    // append without points is a success.
    if (getState() == STATE_SOUND && (m_count != 0 || m_append))
        return finishSuccess();
    return finishFailure();
}

std::int32_t DAMImpBaseStsDlgC::showFailureBox(std::int32_t state)
{
    if (!hasFaultCause(state))
        return showStateBox(state);
    FileFaultBoxC box(TEXT_FILE_NOT_IMPORTED, getSourcePath(), REFUSED_POINTS_LINES[0], REFUSED_POINTS_LINES[1],
                      m_firstRefusedLine, keptNothing(), m_refused);
    return box.run();
}

bool DAMImpBaseStsDlgC::hasFaultCause(std::int32_t state) const
{
    return state == STATE_NOTHING && m_refused > 0;
}

bool DAMImpBaseStsDlgC::commitTransaction()
{
    // A missing transaction counts as a failed commit.
    return m_transaction != nullptr && m_transaction->commit();
}

CommandC* DAMImpBaseStsDlgC::finishSuccess()
{
    closeSource();
    const bool committed = commitTransaction();
    if (m_transaction != nullptr)
        m_transaction->rollback();
    m_transaction.reset();
    if (!committed)
    {
        // The connection may still be in a transaction after the failed commit; it is ended here,
        // before finishFailure deletes the job.
        FSStorageC* open = FSStorageC::getInstance();
        if (open->getConnection().isInTransaction())
            open->transaction(FSStorageC::TRANSACTION_ROLLBACK);
        // Reported by the next tick.
        setState(STATE_STORAGE_FULL);
        return nullptr;
    }
    FSStorageC* storage = FSStorageC::getInstance();
    if (!storage->isOpenFailed())
    {
        // The points are committed by now, yet full memory still turns the result into a failure.
        // The marker is still set, so finishFailure deletes a job made here, while an append keeps
        // its points.
        if (storage->checkMemoryFull(nullptr))
        {
            storage->setMemoryFull(true);
            setState(STATE_STORAGE_FULL);
            return nullptr;
        }
        int total = 0;
        if (storage->getDatabase().needsAnalyze(total))
            storage->analyze();
    }
    // The job is whole now: nothing to roll back at the next start.
    clearImportMarker();
    if (m_refused > 0)
    {
        DamTransferDoneDlgC box(m_text1, 0, static_cast<std::int32_t>(m_refused),
                                static_cast<std::int32_t>(m_firstRefusedLine));
        box.showCount(static_cast<std::int32_t>(m_count));
        box.showCurrentJob(m_targetName);
        return box.run() == 1 ? startFileManager() : endApplication();
    }
    return doneCommand(m_text1, static_cast<std::int32_t>(m_count), true, m_targetName);
}

CommandC* DAMImpBaseStsDlgC::finishFailure()
{
    // The open batch goes first, before the job it belongs to is deleted.
    if (m_transaction != nullptr)
        m_transaction->rollback();
    m_transaction.reset();
    {
        BusyStateAdgC busy(21);
        busy.show();
        // A job made for the import goes again: an empty job named like
        // the file would pass for an import that worked. The job current
        // before is current again (or another that loads).
        if (!m_append && m_markerSet)
        {
            // The marker proves that this import created the job. If creation failed, m_markerSet
            // is false and a job of that name is not touched.
            deleteJob(m_targetName);
            devSetSysAscii(VALUE_JOB_NAME, m_previousJob);
            selectValidCurrentJob();
        }
        FSStorageC* storage = FSStorageC::getInstance();
        // Checked after the deletion, which may have made room; the full mark goes only when the
        // check finds space.
        if (!storage->isOpenFailed() && storage->isMemoryFull() && !storage->checkMemoryFull(nullptr))
            storage->setMemoryFull(false);
    }
    // Cleared only after the deletion, so a crash in between still leaves the name for the next
    // start.
    clearImportMarker();
    // The import made its job current: a job no longer there is never current.
    selectValidCurrentJob();
    closeSource();
    // A run that reached its end without a point is reported as nothing imported, whatever other
    // state it had, except a missing stick. This is also what lets hasFaultCause name the refused
    // lines.
    if (isDone() && m_count == 0 && getState() != STATE_STICK_GONE)
        setState(STATE_NOTHING);
    // A state set by the finish (state 6 of a failed commit) stands over
    // a sound one. An append keeps the batches it committed: the failure
    // box says how many points stayed in the job.
    const std::int32_t state = getState();
    std::int32_t answer = 0;
    if (m_append && m_kept > 0 && state != STATE_STORAGE_FULL)
    {
        // The fault box only informs here, its answer is dropped; the answer of the box with the
        // kept count decides what follows.
        if (hasFaultCause(state))
            showFailureBox(state);
        DamTransferFailDlgC box(state == STATE_ABORTED ? 1 : 3, static_cast<std::int32_t>(m_kept));
        answer = box.run();
    }
    else
        answer = showFailureBox(state);
    return failureCommand(answer);
}
