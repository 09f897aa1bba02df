/*
 * Lets the user choose the job, or all jobs, and the point id for a point search. Job name and id
 * are copies taken from PtSrchC; copyToSearch writes them back before a search or a coordinate
 * entry, while storePointIdOnly stores a point without coordinates and ends the search. m_allJobs
 * and the place of m_jobs together tell what is chosen, so stepJob works on both, and activate has
 * to start the iterator first. deactivate hands the choice to the settings cache.
 */
#include "app/data/search/PseJobSelDlgC.h"

#include <string>

#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/data/search/PseMsgBoxes.h"
#include "app/data/search/PseStoreFixedPoint.h"
#include "app/data/search/PtSrchC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/services/ErrPtnInvDlgC.h"
#include "app/services/PointIds.h"
#include "app/services/SettingsCacheC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSTypes.h"
#include "platform/CoreTypes.h"

namespace
{
const unsigned short PSEJOBSEL_CURRENT_JOB = 913;


bool pseJobSelLoads(const char* name)
{
    return name != nullptr && loadJob(name) != nullptr;
}
} // namespace

PseJobSelDlgC::PseJobSelDlgC(PtSrchC& search)
    : UserDialogAdgC(DIALOG_ID), m_search(search), m_jobName(search.getJobName()), m_pointId(),
      m_softkeyCommand(CMD_KIND_USER, 0), m_jobField(new SelectionListAdgC(JOB_FIELD)), m_pointField(nullptr),
      m_softkeys(new SoftkeysAdgC(SOFTKEYS)), m_jobs(), m_allJobs(search.isAllJobs())
{
    if (search.getPointId() != nullptr)
        m_pointId.assign(*search.getPointId());
    m_jobField->addItemText(&m_jobName, nullptr);
    m_pointField = new PointNoAdgC(POINT_FIELD, &m_pointId, nullptr);
    // Depends on the softkey ids running without a gap from SOFTKEY_SEARCH to SOFTKEY_END. They
    // share one command, so filterCommand asks for the pressed key.
    for (std::int16_t id = SOFTKEY_SEARCH; id <= SOFTKEY_END; ++id)
        m_softkeys->addSoftkey(id, &m_softkeyCommand);
}

PseJobSelDlgC::~PseJobSelDlgC()
{
    hide();
    delete m_softkeys;
    delete m_pointField;
    delete m_jobField;
}

void PseJobSelDlgC::activate()
{
    BusyStateGuardC busy;
    m_jobs.start(false);
    if (!m_allJobs)
    {
        const std::string wanted = PtSrchC::narrow(m_jobName);
        if (pseJobSelLoads(wanted.c_str()))
        {
            // Brings the iterator onto the wanted job, since stepJob goes on from its place and
            // not from the name.
            for (int i = 0; i < m_jobs.getCount(); ++i)
            {
                const char* name = m_jobs.getJobName();
                if (name != nullptr && wanted == name)
                    break;
                m_jobs.next();
            }
            m_jobName.assignNarrow(wanted.c_str());
        }
        else
        {
            // The first job that loads, else none.
            m_jobName.assignNarrow("");
            for (int i = 0; i < m_jobs.getCount(); ++i)
            {
                if (pseJobSelLoads(m_jobs.getJobName()))
                {
                    m_jobName.assignNarrow(m_jobs.getJobName());
                    break;
                }
                m_jobs.next();
            }
        }
    }
    UserDialogAdgC::activate();
}

void PseJobSelDlgC::deactivate()
{
    if (SettingsCacheC* cache = SettingsCacheC::instance())
    {
        // With all jobs chosen m_jobName is only a display text and must not be remembered as a
        // job.
        if (m_allJobs)
            cache->clearRememberedSearchJob();
        else
            cache->setRememberedSearchJob(PtSrchC::narrow(m_jobName).c_str());
    }
    UserDialogAdgC::deactivate();
}

void PseJobSelDlgC::showIteratorJob()
{
    const char* name = m_jobs.getJobName();
    if (pseJobSelLoads(name))
        m_jobName.assignNarrow(name);
}

void PseJobSelDlgC::stepJob(bool backwards)
{
    const int count = m_jobs.getCount();
    if (count <= 0 || m_jobs.getPosition() == 0)
        return;
    const bool atEnd = backwards ? m_jobs.getPosition() == 1 : m_jobs.getPosition() == count;
    if (atEnd && !m_allJobs)
    {
        // The all-jobs entry sits between the last and the first job.
        m_allJobs = true;
        m_jobName.loadText(PtSrchC::ALL_JOBS_TEXT);
        return;
    }
    // Entering the all-jobs entry leaves the iterator where it was, so turning back needs no move:
    // with 3 jobs, right from job 3 shows all jobs with the place still 3, and left then shows job
    // 3 again. Going on in the same direction does move it.
    if (!m_allJobs || atEnd)
    {
        if (backwards)
            m_jobs.previous();
        else
            m_jobs.next();
    }
    m_allJobs = false;
    showIteratorJob();
}

void PseJobSelDlgC::copyToSearch()
{
    m_search.setJobName(m_jobName);
    if (FixStringT* callerId = m_search.getPointId())
        callerId->assign(m_pointId);
}

void PseJobSelDlgC::replaceBy(std::int16_t dialogId, CommandC*& command)
{
    delete command;
    DialogAdgC* next = m_search.createDialog(dialogId);
    // Without a dialog to change to, a no-op keeps this one open.
    if (next == nullptr)
    {
        command = new NopCmdC();
        return;
    }
    auto* replace = new DlgCmdC();
    replace->setOperation(next, DLG_OP_REPLACE);
    replace->setExecutor(&m_search);
    command = replace;
}

void PseJobSelDlgC::storePointIdOnly(CommandC*& command)
{
    delete command;
    // Cleared so that the reference holds no deleted command while a box runs.
    command = nullptr;
    const std::string id = PtSrchC::narrow(m_pointId);
    // An id to be stored must name one point, so a pattern such as AB* is refused along with an
    // empty or invalid one; the dialog stays open.
    if (!m_pointField->isValueValid() || id.empty() || id.find('*') != std::string::npos)
    {
        ErrPtnInvDlgC box;
        box.run();
        command = new NopCmdC();
        return;
    }
    std::string job = PtSrchC::narrow(m_jobName);
    // All jobs is no place to store in, so the current job takes the point; a failed read leaves
    // the name empty.
    if (m_allJobs)
    {
        char current[DEV_SYS_TEXT_SIZE] = {};
        if (devGetSysAscii(PSEJOBSEL_CURRENT_JOB, current) != 0)
            current[0] = '\0';
        job = current;
    }
    // An id already found in the job is not stored again: the box tells so, and the caller's
    // record and result stay untouched.
    if (pseFindFixedPoint(job.c_str(), id.c_str()).isValid())
    {
        PsePointExistsAlreadyDlgC box;
        box.run();
    }
    else
    {
        // No position: the point must not feed a bearing as if at the origin.
        const FSRecordRefT stored = pseStoreFixedPoint(FS_ITEM_FIXED_POINT, id.c_str(), job.c_str(), INVALID_DOUBLE,
                                                       INVALID_DOUBLE, INVALID_DOUBLE, "", "", INVALID_DOUBLE,
                                                       FSRecordRefT::empty());
        if (stored.isValid())
        {
            // Each of the caller's pointers is optional and tested before it is written.
            if (FSRecordRefT* ref = m_search.getRecordRef())
                *ref = stored;
            if (std::int32_t* result = m_search.getResult())
                *result = PtSrchC::RESULT_FIXED_POINT;
            PseDataSavedDlgC box;
            box.run();
        }
        else if (std::int32_t* result = m_search.getResult())
        {
            *result = PtSrchC::RESULT_NONE;
        }
    }
    // Reached after a duplicate or a failed store as well, so the caller gets the id and the
    // search ends in those cases too.
    if (FixStringT* callerId = m_search.getPointId())
        callerId->assign(m_pointId);
    if (std::uint8_t* entered = m_search.getEntered())
        *entered = 1;
    command = PtSrchC::endCommand();
}

void PseJobSelDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    const std::int32_t code = key != nullptr ? key->getKeyCode() : 0;
    UserDialogAdgC::handleEvent(event, command);
    // Steps only for a command of the job field; the no-op replaces the used one.
    if ((code == KEY_LEFT || code == KEY_RIGHT) && command != nullptr && command->getTarget() == m_jobField)
    {
        stepJob(code == KEY_LEFT);
        delete command;
        command = new NopCmdC();
    }
}

void PseJobSelDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getTarget() != m_softkeys)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    switch (m_softkeys->getPressedSoftkey())
    {
    case SOFTKEY_SEARCH:
        // runSearch takes no arguments, so the job and id must be in the search before it runs.
        copyToSearch();
        replaceBy(m_search.runSearch(), command);
        return;
    case SOFTKEY_ENTER:
        copyToSearch();
        replaceBy(PtSrchC::DLG_COORD_ENTRY, command);
        return;
    case SOFTKEY_STORE_ID:
        storePointIdOnly(command);
        return;
    case SOFTKEY_END:
        delete command;
        command = PtSrchC::endCommand();
        return;
    default:
        UserDialogAdgC::filterCommand(command);
        return;
    }
}

bool PseJobSelDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_jobField->isUsable() && m_pointField->isUsable() &&
           m_softkeys->isUsable();
}
