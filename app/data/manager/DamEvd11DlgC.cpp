/*
 * Browses the stored jobs one at a time and lets the user create a job, delete the one shown or
 * make it the current job. The position of m_jobs ties this together: load and stepJob move it
 * before showJob fills the texts behind the fields, and deleting or setting a job takes its name
 * from there. The left and right keys on the name field step through the jobs. Each softkey action
 * returns the command that takes the place of the softkey's own, either a no-op to stay or a
 * change of dialog.
 */
#include "app/data/manager/DamEvd11DlgC.h"

#include <string>

#include "app/adgets/DateAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TimeAdgC.h"
#include "app/data/manager/DamEvd12DlgC.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamDMDlgC.h"
#include "app/data/manager/DamDelJobDlgC.h"
#include "app/data/manager/DamNoJobFoundDlgC.h"
#include "app/data/search/JseMsgBoxes.h"
#include "app/data/search/PtSrchC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/graphics/BusyStateAdgC.h"
#include "app/services/CurrentJob.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/PointIds.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTolTraverseC.h"

namespace
{
const unsigned short DAMEVD11_CURRENT_JOB = 913;
const std::int16_t DAMEVD11_BUSY_ADGET = 21;
// The mining record types: the tolerance job goes with a deleted job.
const std::int32_t DAMEVD11_MINING_PROPERTY = 312;
// The place among the jobs starts right of the name, as the job search's.
const std::int32_t DAMEVD11_POSITION_STYLE = 3;

std::string damEvd11CurrentJob()
{
    char current[DEV_SYS_TEXT_SIZE] = {};
    // A value that cannot be read counts as no current job, and load then falls back to the first
    // job that loads.
    if (devGetSysAscii(DAMEVD11_CURRENT_JOB, current) != 0)
        current[0] = '\0';
    return current;
}

CommandC* damEvd11Replace(DamApplC& application, DialogAdgC* dialog)
{
    // The application executes the command, so the new dialog takes the place of the browser
    // there.
    auto* replace = new DlgCmdC();
    replace->setOperation(dialog, DLG_OP_REPLACE);
    replace->setExecutor(&application);
    return replace;
}
} // namespace

// The fields get the addresses of the members they show. Date and time share m_creationTime, so
// one assignment changes both.
DamEvd11DlgC::DamEvd11DlgC(DamApplC& application)
    : UserDialogAdgC(DIALOG_ID), m_application(application), m_creationTime(), m_softkeyCommand(CMD_KIND_USER, 0),
      m_nameField(new SelectionListAdgC(NAME_FIELD)),
      m_positionField(new StringAdgC(POSITION_FIELD, &m_position, nullptr)),
      m_creatorField(new StringAdgC(CREATOR_FIELD, &m_creator, nullptr)),
      m_note1Field(new StringAdgC(NOTE1_FIELD, &m_note1, nullptr)),
      m_note2Field(new StringAdgC(NOTE2_FIELD, &m_note2, nullptr)),
      m_dateField(new DateAdgC(DATE_FIELD, &m_creationTime, nullptr)),
      m_timeField(new TimeAdgC(TIME_FIELD, &m_creationTime, nullptr)), m_softkeys(new SoftkeysAdgC(SOFTKEYS)), m_jobs(),
      m_loaded(false)
{
    m_nameField->addItemText(&m_name, nullptr);
    m_positionField->setDisplayStyle(DAMEVD11_POSITION_STYLE);
    m_softkeys->addSoftkey(SOFTKEY_NEW, &m_softkeyCommand);
    m_softkeys->addSoftkey(SOFTKEY_DELETE, &m_softkeyCommand);
    m_softkeys->addSoftkey(SOFTKEY_SET, &m_softkeyCommand);
    // Stepping past the last job comes round to the first, and back from the first to the last.
    m_jobs.setWrapAround(true);
}

DamEvd11DlgC::~DamEvd11DlgC()
{
    // Hidden first, while the fields and softkeys it shows still exist.
    hide();
    delete m_softkeys;
    delete m_timeField;
    delete m_dateField;
    delete m_note2Field;
    delete m_note1Field;
    delete m_creatorField;
    delete m_positionField;
    delete m_nameField;
}

void DamEvd11DlgC::showJob(const FSJobC& job)
{
    m_name.format("%s", job.getName());
    m_creator.format("%s", job.getCreator());
    m_note1.format("%s", job.getNote(0));
    m_note2.format("%s", job.getNote(1));
    m_creationTime = job.getCreationTime();
    // Reads the list's position, so m_jobs has to stand on the job before this call. Each number
    // keeps its last three digits at most: job 5 of 1203 shows as 5/203.
    m_position.format("%d/%d", m_jobs.getPosition() % 1000, m_jobs.getCount() % 1000);
}

void DamEvd11DlgC::showNone()
{
    m_name.assignNarrow("");
    m_position.assignNarrow("-/-");
    m_creator.assignNarrow("");
    m_note1.assignNarrow("");
    m_note2.assignNarrow("");
    // A default time stamp, so the date and time of a job shown earlier do not stay behind.
    m_creationTime = TimeStampT();
}

void DamEvd11DlgC::load()
{
    // Lives until load returns, by whichever path.
    BusyStateAdgC busy(DAMEVD11_BUSY_ADGET);
    busy.show();
    m_jobs.start(false);
    // The list wraps around and so has no end to run into; the count is what stops both loops.
    const int count = m_jobs.getCount();
    const std::string current = damEvd11CurrentJob();
    FSRecordRefT ref;
    // The list is searched for the current job only when that job has a record and loads;
    // otherwise the fallback below takes over at once.
    if (!current.empty() && findJobRecord(current.c_str(), ref))
        if (std::unique_ptr<FSJobC> job = loadJob(current.c_str()))
            for (int i = 0; i < count; ++i)
            {
                const char* name = m_jobs.getJobName();
                if (name != nullptr && current == name)
                {
                    // The list now stands on the current job, so the arrow keys go on from there.
                    showJob(*job);
                    return;
                }
                m_jobs.next();
            }
    // The current job is not there: the first job that loads.
    m_jobs.start(false);
    // The search above may have moved the list, hence the new start. A job without a record or one
    // that does not load is passed over.
    for (int i = 0; i < count; ++i)
    {
        const char* name = m_jobs.getJobName();
        if (name != nullptr && findJobRecord(name, ref))
            if (std::unique_ptr<FSJobC> job = loadJob(name))
            {
                showJob(*job);
                return;
            }
        m_jobs.next();
    }
    showNone();
}

void DamEvd11DlgC::activate()
{
    // A box closing activates the browser again: the job shown stays.
    if (!m_loaded)
    {
        m_loaded = true;
        load();
    }
    UserDialogAdgC::activate();
}

bool DamEvd11DlgC::stepJob(bool backwards)
{
    // An empty list has nothing to step to.
    if (m_jobs.getCount() <= 0)
        return false;
    if (backwards)
        m_jobs.previous();
    else
        m_jobs.next();
    const char* name = m_jobs.getJobName();
    FSRecordRefT ref;
    if (name == nullptr || !findJobRecord(name, ref))
        return false;
    std::unique_ptr<FSJobC> job = loadJob(name);
    if (job == nullptr)
        return false;
    showJob(*job);
    return true;
}

CommandC* DamEvd11DlgC::newJob()
{
    // A full memory is reported before the dialog for a new job opens, and the browser stays.
    if (FSStorageC* storage = FSStorageC::getInstance(); storage != nullptr && storage->isMemoryFull())
    {
        IntMemoryFullDlgC box;
        box.run();
        return new NopCmdC();
    }
    return damEvd11Replace(m_application, new DamEvd12DlgC(m_application));
}

CommandC* DamEvd11DlgC::deleteShownJob()
{
    FSStorageC* storage = FSStorageC::getInstance();
    // Checked before the question, so the user is not asked about a job when there is none.
    if (storage == nullptr || !m_jobs.hasJobs())
    {
        DamNoJobFoundDlgC box;
        box.run();
        return new NopCmdC();
    }
    DamDelJobDlgC question;
    if (question.run() != 1)
        return new NopCmdC();
    // The name is read from the list's position, where load or stepJob left it.
    const char* name = m_jobs.getJobName();
    std::unique_ptr<FSJobC> job = name != nullptr ? loadJob(name) : nullptr;
    if (job != nullptr)
    {
        BusyStateAdgC busy(DAMEVD11_BUSY_ADGET);
        busy.show();
        job->deleteJob();
        // The deleted job may have been the current one, so this comes after the deletion and
        // before load looks up the current job again.
        selectValidCurrentJob();
        if (devHasProperty(static_cast<CSV::SensorTypePropertyT>(DAMEVD11_MINING_PROPERTY)))
            deleteToleranceJob();
        // A deletion may have made room: the flag goes once the storage agrees.
        if (!storage->isOpenFailed() && storage->isMemoryFull() && !storage->checkMemoryFull(nullptr))
            storage->setMemoryFull(false);
        // Loaded again at once: no box closes after the deletion to do it.
        m_loaded = true;
        load();
    }
    return new NopCmdC();
}

CommandC* DamEvd11DlgC::setAsCurrent()
{
    // An empty list is not asked for a name; no name and an empty name both end in the alarm beep.
    const char* name = m_jobs.getCount() > 0 ? m_jobs.getJobName() : nullptr;
    if (name == nullptr || name[0] == '\0')
    {
        devBeepAlarm();
        return new NopCmdC();
    }
    // A copy of its own, so nothing below depends on the pointer the list gave out.
    const std::string job = name;
    devSetSysAscii(DAMEVD11_CURRENT_JOB, job.c_str());
    FixStringT text;
    text.assignNarrow(job.c_str());
    // The job name is held in two places, the system value and the application, and both have to
    // change together.
    m_application.setJobName(text);
    JseSetMesDlgC box;
    box.run();
    restorePointIdFromJob();
    return damEvd11Replace(m_application, new DamDMDlgC(m_application));
}

void DamEvd11DlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // Zero stands for an event that is no key press.
    const std::int32_t code = key != nullptr ? key->getKeyCode() : 0;
    UserDialogAdgC::handleEvent(event, command);
    // The base class has handled the key by now; a command aimed at the name field shows that the
    // arrow was meant for it. With no jobs that command is left as it is.
    if ((code == KEY_LEFT || code == KEY_RIGHT) && command != nullptr && command->getTarget() == m_nameField &&
        m_jobs.getCount() > 0)
    {
        // Left steps backwards, right forwards. The result is not needed, since the command
        // becomes a no-op in both cases.
        stepJob(code == KEY_LEFT);
        delete command;
        command = new NopCmdC();
    }
}

void DamEvd11DlgC::filterCommand(CommandC*& command)
{
    // Commands that are not from the softkeys belong to the base class.
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getTarget() != m_softkeys)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    switch (m_softkeys->getPressedSoftkey())
    {
    case SOFTKEY_NEW:
        // The softkey's command is freed before the action runs, which is possible because newJob,
        // deleteShownJob and setAsCurrent return a new command on each path, never null.
        delete command;
        command = newJob();
        return;
    case SOFTKEY_DELETE:
        delete command;
        command = deleteShownJob();
        return;
    case SOFTKEY_SET:
        delete command;
        command = setAsCurrent();
        return;
    default:
        UserDialogAdgC::filterCommand(command);
        return;
    }
}

bool DamEvd11DlgC::isUsable() const
{
    // The browser is usable only when the base dialog, its seven fields and the softkeys are.
    return UserDialogAdgC::isUsable() && m_nameField->isUsable() && m_positionField->isUsable() &&
           m_creatorField->isUsable() && m_note1Field->isUsable() && m_note2Field->isUsable() &&
           m_dateField->isUsable() && m_timeField->isUsable() && m_softkeys->isUsable();
}
