/*
 * Runs a point search as an application: it settles the job, searches through the iterator it was
 * given, counts the usable hits and shows the dialog that fits the outcome. start sets the job
 * name before runSearch needs it, and the dialog id that runSearch returns goes to createDialog.
 * The dialogs hold a reference to the search, read its job and count from it and write the outcome
 * through its pointers to the caller's variables.
 */
#include "app/data/search/PtSrchC.h"

#include "app/data/search/PseDataBaseEmtpyDlgC.h"
#include "app/data/PseIteratorC.h"
#include "app/data/search/PseJobSelDlgC.h"
#include "app/data/search/PseNoPntFndDlgC.h"
#include "app/data/search/PtSrch1DlgC.h"
#include "app/data/search/PtSrchCoordEntryDlgC.h"
#include "app/data/search/PtSrchHeightEntryDlgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/StatusSettingsC.h"
#include "app/graphics/BusyStateAdgC.h"
#include "app/services/PointRecords.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSJobIteratorC.h"
#include "app/storage/FSReadTransactionC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"

namespace
{
const std::int16_t PTSRCH_BUSY_ADGET = 21;
const unsigned short PTSRCH_CURRENT_JOB = 913;
const std::uint32_t PTSRCH_NARROW = 64;
} // namespace

// A flag that is given and not 0 starts with the coordinate entry; otherwise the list is asked
// for, which makes start run the search first.
PtSrchC::PtSrchC(FixStringT* pointId, PseIteratorC* iterator, std::int32_t* result, FSRecordRefT* ref,
                 std::uint8_t programCode, bool checkFlag, std::uint8_t* entered, bool allJobs)
    : PtSrchC(pointId, iterator, result, ref, programCode, checkFlag,
              entered != nullptr && *entered != 0 ? DLG_COORD_ENTRY : DLG_LIST, allJobs, entered)
{
}

PtSrchC::PtSrchC(FixStringT* pointId, PseIteratorC* iterator, std::int32_t* result, FSRecordRefT* ref,
                 std::uint8_t programCode, bool checkFlag, std::int16_t startDialog, bool allJobs,
                 std::uint8_t* entered)
    : m_iterator(iterator), m_jobName(), m_result(result), m_pointId(pointId), m_ref(ref), m_foundCount(0),
      m_programCode(programCode), m_checkFlag(checkFlag ? 1 : 0), m_entered(entered), m_startDialog(startDialog),
      m_allJobs(allJobs ? 1 : 0)
{
}

PtSrchC::~PtSrchC()
{
    while (getTopDialog() != nullptr)
        delete popDialog();
}

// The mode is read from the job name and not from m_allJobs, so it fits whatever name m_jobName
// holds now.
bool PtSrchC::isAllJobs() const
{
    FixStringT allJobs;
    allJobs.loadText(ALL_JOBS_TEXT);
    return m_jobName.equals(allJobs);
}

// The all-jobs text names no single job, so the current job of the system takes its place; the
// name is empty when that cannot be read.
FixStringT PtSrchC::getEntryJobName() const
{
    if (!isAllJobs())
        return m_jobName;
    char job[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(PTSRCH_CURRENT_JOB, job) != 0)
        job[0] = '\0';
    FixStringT name;
    name.assignNarrow(job);
    return name;
}

std::string PtSrchC::narrow(const FixStringT& text)
{
    char buffer[PTSRCH_NARROW] = {};
    if (!text.toNarrow(buffer, sizeof buffer))
        buffer[0] = '\0';
    return buffer;
}

void PtSrchC::initSearchJob()
{
    if (m_allJobs != 0)
    {
        m_jobName.loadText(ALL_JOBS_TEXT);
    }
    else
    {
        char job[DEV_SYS_TEXT_SIZE] = {};
        if (devGetSysAscii(PTSRCH_CURRENT_JOB, job) != 0)
            job[0] = '\0';
        // A name alone is not enough: the job has to load as well, or the first stored job is
        // taken.
        if (job[0] != '\0' && loadJob(job) != nullptr)
        {
            m_jobName.assignNarrow(job);
        }
        else
        {
            // The current job is gone: the first stored job, else none.
            FSJobIteratorC jobs;
            const char* first = jobs.start(false) ? jobs.getJobName() : nullptr;
            m_jobName.assignNarrow(first != nullptr ? first : "");
        }
    }
    if (m_result != nullptr)
        *m_result = RESULT_NONE;
}

bool PtSrchC::start()
{
    initSearchJob();
    std::int16_t first = m_startDialog;
    // For any other start id the search decides: it returns the list, the nothing-found or the
    // no-jobs dialog.
    if (first != DLG_COORD_ENTRY && first != DLG_HEIGHT_ENTRY && first != DLG_JOB_SELECTION)
        first = runSearch();
    if (getTopDialog() == nullptr)
    {
        DialogAdgC* dialog = createDialog(first);
        // A dialog that was not pushed is still owned here.
        if (dialog != nullptr && !pushDialog(dialog))
            delete dialog;
    }
    if (getTopDialog() == nullptr)
        return false;
    if (!UserApplicationC::start())
    {
        // A failed start takes the top dialog down again.
        delete popDialog();
        return false;
    }
    return true;
}

bool PtSrchC::stop()
{
    // The base class stops first, while the dialogs still exist.
    const bool stopped = UserApplicationC::stop();
    while (getTopDialog() != nullptr)
        delete popDialog();
    return stopped;
}

std::int16_t PtSrchC::runSearch()
{
    BusyStateAdgC busy(PTSRCH_BUSY_ADGET);
    busy.show();
    char job[PTSRCH_NARROW] = {};
    char id[PTSRCH_NARROW] = {};
    if (!m_jobName.toNarrow(job, sizeof job))
        job[0] = '\0';
    if (m_pointId == nullptr || !m_pointId->toNarrow(id, sizeof id))
        id[0] = '\0';
    // Cleared before the early return, so that no count of a former search remains.
    m_foundCount = 0;
    if (m_iterator == nullptr)
        return DLG_NO_JOBS;
    m_iterator->invalidate();
    m_iterator->setUnflaggedOnly(1);
    // The search and the loads of its measurements in one read.
    FSReadTransactionC read;
    int sortKey = 0;
    int ascending = 0;
    StatusSettingsC::getInstance().getStatus309And303(sortKey, ascending);
    // A sort key of 1 orders by the id text, any other value by record id.
    m_iterator->setSortOrder(sortKey == 1 ? FSItemIteratorC::SORT_TEXT_ID : FSItemIteratorC::SORT_RECORD_ID,
                             ascending != 0);
    if (isAllJobs())
        m_iterator->searchAllJobs(id);
    else
        m_iterator->searchInJob(job, id);
    countFoundPoints();
    if (m_foundCount > 0)
        return DLG_LIST;
    FSStorageC* storage = FSStorageC::getInstance();
    // No hit has two outcomes: with jobs in the storage the user is told that nothing was found,
    // without jobs or storage that there are none.
    return storage != nullptr && storage->hasJobs(true) ? DLG_NOTHING_FOUND : DLG_NO_JOBS;
}

// Gives the total that the list shows in its title. Measurements count only when their record can
// be read, the other types by type alone: 4 fixed points and 2 measurements, one of them
// unreadable, make 5.
void PtSrchC::countFoundPoints()
{
    m_foundCount = 0;
    const int count = m_iterator != nullptr ? m_iterator->getCount() : 0;
    for (int step = 0; step < count; ++step)
    {
        FSRecordRefT ref;
        m_iterator->getCurrentRef(ref);
        switch (ref.type)
        {
        case FS_ITEM_STATION:
        case FS_ITEM_FIXED_POINT:
        case FS_ITEM_UGT_TARGET_POINT:
        case FS_ITEM_UGT_FIXED_POINT:
        case FS_ITEM_HIDDEN_POINT_TARGET:
            ++m_foundCount;
            break;
        case FS_ITEM_MEASUREMENT:
            if (readMeasurementRecord(ref))
                ++m_foundCount;
            break;
        default:
            break;
        }
        // The iterator wraps: count steps end where they began.
        m_iterator->next();
    }
}

// The new dialog belongs to the caller until a push or a command takes it; an unknown id gives
// null, which callers have to test.
DialogAdgC* PtSrchC::createDialog(std::int16_t dialogId)
{
    switch (dialogId)
    {
    case DLG_LIST:
        return new PtSrch1DlgC(*this);
    case DLG_COORD_ENTRY:
        return new PtSrchCoordEntryDlgC(*this);
    case DLG_HEIGHT_ENTRY:
        return new PtSrchHeightEntryDlgC(*this);
    case DLG_JOB_SELECTION:
        return new PseJobSelDlgC(*this);
    case DLG_NOTHING_FOUND:
        return new PseNoPntFndDlgC(*this);
    case DLG_NO_JOBS:
        return new PseDataBaseEmtpyDlgC(*this);
    default:
        return nullptr;
    }
}

CommandC* PtSrchC::endCommand()
{
    auto* end = new ApplCmdC();
    end->setOperation(nullptr, APPL_OP_END);
    return end;
}

std::int32_t PtSrchC::resultOfItemType(std::uint8_t itemType)
{
    switch (itemType)
    {
    case FS_ITEM_STATION:
        return RESULT_STATION;
    case FS_ITEM_MEASUREMENT:
    // Target points of both kinds are reported as measurements, while the two kinds of fixed point
    // keep separate results.
    case FS_ITEM_UGT_TARGET_POINT:
    case FS_ITEM_HIDDEN_POINT_TARGET:
        return RESULT_MEASUREMENT;
    case FS_ITEM_FIXED_POINT:
        return RESULT_FIXED_POINT;
    case FS_ITEM_UGT_FIXED_POINT:
        return RESULT_MINING_FIXED_POINT;
    default:
        return RESULT_NONE;
    }
}

void PtSrchC::handleEvent(EventC* event, CommandC*& command)
{
    if (event == nullptr || event->getType() != UI_EVENT_KEY)
    {
        UserApplicationC::handleEvent(event, command);
        return;
    }
    // Keys go to the next handler first, so that onKey sees whether a command came back before
    // deciding about ESC.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (const KeyEvtC* key = KeyEvtC::fromEvent(event))
        onKey(key->getKeyCode(), command);
    // A command that names no target is taken as meant for this application, and is given it
    // before the filter runs.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void PtSrchC::onKey(std::int32_t key, CommandC*& command)
{
    const DialogAdgC* top = getTopDialog();
    // On the no-jobs dialog ENTER ends the search even when a command is already there, which is
    // deleted first.
    if (key == KEY_ENTER && top != nullptr && top->getId() == DLG_NO_JOBS)
    {
        delete command;
        command = endCommand();
        return;
    }
    // ESC ends the search only if no command came back for it, so a dialog can still answer ESC
    // itself.
    if (key == KEY_ESC && command == nullptr)
        command = endCommand();
}
