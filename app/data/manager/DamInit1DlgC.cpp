/*
 * Lets the user choose a job and a kind of data and deletes that data after a question. The first
 * activation restores the kind from a device status and puts the job iterator on the current job;
 * left and right then move the iterator, and m_jobText carries the name that deletion uses.
 * handleEvent takes m_kind from the list after each event, deleteInJob switches on it and
 * deactivate stores it. Deleting a whole job runs the first activation again, because the job
 * shown is gone.
 */
#include "app/data/manager/DamInit1DlgC.h"

#include <cstring>
#include <memory>
#include <string>

#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamDMDlgC.h"
#include "app/data/manager/DamDelDataDlgC.h"
#include "app/data/manager/DamDelMoreDataDlg.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/services/CurrentJob.h"
#include "app/services/DamDataDeletedDlgC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"

namespace
{
const unsigned short DAMINIT1_CURRENT_JOB = 913;
const char DAMINIT1_TOLERANCE_JOB[] = "Tolerance";
const int DAMINIT1_TOLERANCE_CONTENT = 5;
const int DAMINIT1_MEASUREMENT_GROUP = 1;
const int DAMINIT1_FIXPOINT_GROUP = 2;

// Clears the storage's full mark when its usage no longer says full.
void retestMemoryFull()
{
    FSStorageC* storage = FSStorageC::getInstance();
    // The usage is checked only when the storage is open and marked full, so this can clear the
    // mark but never set it.
    if (!storage->isOpenFailed() && storage->isMemoryFull() && !storage->checkMemoryFull(nullptr))
        storage->setMemoryFull(false);
}
} // namespace

DamInit1DlgC::DamInit1DlgC(DamApplC& application)
    : UserDialogAdgC(DIALOG_ID), m_jobText(), m_noteText(), m_command(CMD_KIND_USER, 0),
      m_jobLine(new SelectionListAdgC(JOB_LINE)), m_kindList(new SelectionListAdgC(KIND_LIST)),
      m_scopeList(new SelectionListAdgC(SCOPE_LIST)), m_noteLine(nullptr), m_softkeys(new SoftkeysAdgC(SOFTKEYS)),
      m_application(application), m_jobs(), m_firstActivation(true), m_kind(KIND_WHOLE_JOB)
{
    m_noteText.loadText(NOTE_TEXT);
    // The job line is a list with one item bound to m_jobText; stepping through the jobs changes
    // the text, not the selection.
    m_jobLine->addItemText(&m_jobText, &m_command);
    m_jobLine->setSelectionAndInitial(0);
    // The items must stand in the order of the kind values, since selectKind uses the kind as the
    // list index.
    m_kindList->addItemTextId(WHOLE_JOB_TEXT, &m_command);
    m_kindList->addItemTextId(MEASUREMENTS_TEXT, &m_command);
    m_kindList->addItemTextId(FIXED_POINTS_TEXT, &m_command);
    m_kindList->setSelectionAndInitial(0);
    m_scopeList->addItemTextId(JOB_SHOWN_TEXT, &m_command);
    m_scopeList->setSelectionAndInitial(0);
    m_noteLine = new StringAdgC(NOTE_LINE, &m_noteText, nullptr);
    m_softkeys->addSoftkey(SOFTKEY_BACK, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_DELETE, &m_command);
}

DamInit1DlgC::~DamInit1DlgC()
{
    hide();
    delete m_softkeys;
    delete m_noteLine;
    delete m_scopeList;
    delete m_kindList;
    delete m_jobLine;
    // A whole job deleted here may have been the current one.
    selectValidCurrentJob();
}

void DamInit1DlgC::selectKind(std::int16_t kind)
{
    // The kind comes from a stored status, so a value out of range is ignored and the selection
    // stays as it is.
    if (kind < KIND_WHOLE_JOB || kind > KIND_FIXED_POINTS)
        return;
    m_kindList->setSelectionAndInitial(static_cast<std::uint16_t>(kind));
    m_kind = kind;
}

void DamInit1DlgC::showJobs()
{
    if (m_jobs.start(false) && m_jobs.getCount() > 0)
    {
        char current[DEV_SYS_TEXT_SIZE] = {};
        devGetSysAscii(DAMINIT1_CURRENT_JOB, current);
        // When the current job cannot be loaded, the job the iterator starts on is shown instead.
        if (loadJob(current) == nullptr)
        {
            m_jobText.format("%s", m_jobs.getJobName());
            return;
        }
        // The loop leaves the iterator on the current job, so stepJob goes on from there: for the
        // third of five jobs next runs twice. Without a match it ends after count steps, and a
        // null name is shown as an empty text.
        const int count = m_jobs.getCount();
        for (int i = 0; i < count; ++i, m_jobs.next())
            if (m_jobs.getJobName() != nullptr && std::strcmp(m_jobs.getJobName(), current) == 0)
                break;
        m_jobText.format("%s", m_jobs.getJobName() != nullptr ? m_jobs.getJobName() : "");
        return;
    }
    // Nothing to delete: the scope says so and delete is refused.
    m_jobText.clear();
    while (m_scopeList->getItemCount() > 0)
        m_scopeList->removeItem(0);
    m_scopeList->addItemTextId(NO_JOB_TEXT, &m_command);
    m_scopeList->setSelectionAndInitial(0);
    m_jobLine->setEditState(this, 2);
    m_noteLine->setEditState(this, 2);
    m_softkeys->setSoftkeyState(SOFTKEY_DELETE, 2);
}

void DamInit1DlgC::activate()
{
    // deleteInJob sets this flag again to have the jobs read anew.
    if (m_firstActivation)
    {
        m_firstActivation = false;
        short kind = 0;
        if (devGetStatus(KIND_STATUS, kind) == 0)
            selectKind(kind);
        showJobs();
    }
    UserDialogAdgC::activate();
}

void DamInit1DlgC::deactivate()
{
    // Stored so that the next first activation starts with the same kind.
    devSetStatus(KIND_STATUS, m_kind);
    UserDialogAdgC::deactivate();
}

void DamInit1DlgC::stepJob(bool backwards)
{
    if (m_jobs.getCount() <= 0)
        return;
    // With wrap-around, right on the last job leads to the first and left on the first to the
    // last.
    m_jobs.setWrapAround(true);
    if (backwards)
        m_jobs.previous();
    else
        m_jobs.next();
    m_jobText.format("%s", m_jobs.getJobName() != nullptr ? m_jobs.getJobName() : "");
}

void DamInit1DlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    const std::int32_t code = key != nullptr ? key->getKeyCode() : 0;
    UserDialogAdgC::handleEvent(event, command);
    // Read after the base class has handled the event, since that may have changed the selection.
    // A text other than the two compared here counts as the whole job.
    const TEXT_ID kindText = m_kindList->getSelectedTextId();
    m_kind = kindText == FIXED_POINTS_TEXT ? KIND_FIXED_POINTS
                                           : (kindText == MEASUREMENTS_TEXT ? KIND_MEASUREMENTS : KIND_WHOLE_JOB);
    if ((code != KEY_LEFT && code != KEY_RIGHT) || command == nullptr)
        return;
    if (command->getTarget() == m_jobLine)
    {
        stepJob(code == KEY_LEFT);
        // The key is used up by the step, so its command is replaced by one that does nothing.
        delete command;
        command = new NopCmdC();
    }
    else if (command->getTarget() == m_scopeList)
    {
        // When showJobs has put NO_JOB_TEXT into the scope list, the job and note lines keep state
        // 2.
        const std::int32_t state = m_scopeList->getSelectedTextId() == JOB_SHOWN_TEXT ? 0 : 2;
        m_jobLine->setEditState(this, state);
        m_noteLine->setEditState(this, state);
    }
}

void DamInit1DlgC::backToMenu(CommandC*& command)
{
    delete command;
    auto* replace = new DlgCmdC();
    replace->setOperation(new DamDMDlgC(m_application), DLG_OP_REPLACE);
    replace->setExecutor(&m_application);
    command = replace;
}

void DamInit1DlgC::deleteInJob(const char* name)
{
    // Loaded before anything is deleted, because two of the branches store this object again
    // afterwards. A name that loads no job ends here.
    std::unique_ptr<FSJobC> job = loadJob(name);
    if (job == nullptr)
        return;
    switch (m_kind)
    {
    case KIND_MEASUREMENTS:
        // A job without measurements is left untouched and is not stored again.
        if (countJobItems(name, FS_CONTENT_MEASUREMENT, DAMINIT1_MEASUREMENT_GROUP) != 0)
        {
            deleteMeasJob(name);
            retestMemoryFull();
            // An empty measurement job of the name stays.
            job->setContentType(FS_CONTENT_MEASUREMENT);
            job->setRecordRef(-1, 0);
            job->store();
        }
        break;
    case KIND_FIXED_POINTS:
        if (countJobItems(name, FS_CONTENT_FIXPOINT, DAMINIT1_FIXPOINT_GROUP) != 0)
        {
            deleteFixPointJob(name);
            retestMemoryFull();
            // The job is stored again only if the storage is not marked full, so the retest has to
            // come first: it may just have cleared the mark.
            if (!FSStorageC::getInstance()->isMemoryFull())
            {
                job->setContentType(FS_CONTENT_FIXPOINT);
                job->setRecordRef(-1, 0);
                job->store();
            }
        }
        break;
    default:
    {
        job->deleteJob();
        // The current job must be valid again before activate below, where showJobs reads its
        // name.
        selectValidCurrentJob();
        const std::string tolerance(DAMINIT1_TOLERANCE_JOB);
        FSStorageC::getInstance()->deleteJobs(&tolerance, DAMINIT1_TOLERANCE_CONTENT);
        // Runs after both deletions, so that it judges the usage they leave.
        retestMemoryFull();
        // The job now current is shown at once.
        m_firstActivation = true;
        activate();
        break;
    }
    }
}

void DamInit1DlgC::deleteData(CommandC*& command)
{
    {
        DamDelDataDlgC question;
        // Only the answer 1 deletes; with any other the data stays and the command becomes a
        // NopCmdC.
        if (question.run() != 1)
        {
            delete command;
            command = new NopCmdC();
            return;
        }
    }
    char name[DamApplC::NAME_SIZE] = {};
    // If the conversion fails, the name is emptied, so that no partly converted name reaches
    // deleteInJob.
    if (!m_jobText.toNarrow(name, sizeof(name)))
        name[0] = '\0';
    {
        // The busy state covers the deletion and the box after it, and ends before the next
        // question.
        BusyStateGuardC busy;
        deleteInJob(name);
        DamDataDeletedDlgC deleted;
        deleted.run();
    }
    DamDelMoreDataDlg more;
    // The answer 1 keeps this dialog for another deletion; any other goes back to the menu.
    if (more.run() == 1)
    {
        delete command;
        command = new NopCmdC();
        return;
    }
    backToMenu(command);
}

void DamInit1DlgC::filterCommand(CommandC*& command)
{
    // Only the delete and back softkeys are handled here; other commands, such as those of the
    // lists, go to the base class.
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == m_softkeys)
    {
        if (m_softkeys->getPressedSoftkey() == SOFTKEY_DELETE)
        {
            deleteData(command);
            return;
        }
        if (m_softkeys->getPressedSoftkey() == SOFTKEY_BACK)
        {
            backToMenu(command);
            return;
        }
    }
    UserDialogAdgC::filterCommand(command);
}

bool DamInit1DlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_jobLine->isUsable() && m_kindList->isUsable() &&
           m_scopeList->isUsable() && m_noteLine->isUsable() && m_softkeys->isUsable();
}
