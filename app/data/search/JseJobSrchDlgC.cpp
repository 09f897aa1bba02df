/*
 * Lets the user walk through the stored jobs one at a time and make one of them current. The
 * fields are bound to the member texts, so showing a job means rewriting those texts, while m_jobs
 * keeps the place from which left and right go on. activate starts that iterator and has to run
 * before stepJob and acceptJob. ENTER and the accept softkey both end in acceptJob, which sets the
 * current job, writes within one transaction and puts the old job back when a write fails.
 */
#include "app/data/search/JseJobSrchDlgC.h"

#include <cstring>
#include <string>

#include "app/adgets/DateAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TimeAdgC.h"
#include "app/data/search/JseApplC.h"
#include "app/data/search/JseMsgBoxes.h"
#include "app/data/search/PtSrchC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/services/CurrentJob.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/JobRecording.h"
#include "app/services/PointIds.h"
#include "app/services/SerialRecords.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUserIteratorC.h"
#include "app/storage/FSWriteTransactionC.h"

namespace
{
const unsigned short JSESRCH_CURRENT_JOB = 913;
const unsigned short JSESRCH_CREATOR = 914;
const unsigned short JSESRCH_TO_SERIAL = 76;
const std::int32_t JSESRCH_POSITION_STYLE = 3;

// A failed read gives an empty text, the same as no current job.
std::string jseSrchCurrentJob()
{
    char current[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(JSESRCH_CURRENT_JOB, current) != 0)
        current[0] = '\0';
    return current;
}

int jseSrchCorrectionsCount(const std::string& job)
{
    FSUserIteratorC corrections;
    corrections.setJobName(job.c_str());
    corrections.addItemType(FS_ITEM_CORRECTIONS);
    // An empty name gives 0 without starting the walk, and so does a start that fails.
    if (job.empty() || !corrections.start(false))
        return 0;
    return corrections.getCount();
}
} // namespace

// The fields get the addresses of the member texts and of the time stamp. Both softkeys share one
// command, so filterCommand has to ask m_softkeys which was pressed.
JseJobSrchDlgC::JseJobSrchDlgC(JseApplC& application)
    : UserDialogAdgC(DIALOG_ID), m_application(application), m_creationTime(), m_softkeyCommand(CMD_KIND_USER, 0),
      m_nameField(new SelectionListAdgC(NAME_FIELD)), m_creatorField(new StringAdgC(CREATOR_FIELD, &m_creator, nullptr)),
      m_positionField(new StringAdgC(POSITION_FIELD, &m_position, nullptr)),
      m_note1Field(new StringAdgC(NOTE1_FIELD, &m_note1, nullptr)),
      m_note2Field(new StringAdgC(NOTE2_FIELD, &m_note2, nullptr)),
      m_dateField(new DateAdgC(DATE_FIELD, &m_creationTime, nullptr)),
      m_timeField(new TimeAdgC(TIME_FIELD, &m_creationTime, nullptr)), m_softkeys(new SoftkeysAdgC(SOFTKEYS)), m_jobs()
{
    m_nameField->addItemText(&m_name, nullptr);
    m_positionField->setDisplayStyle(JSESRCH_POSITION_STYLE);
    m_softkeys->addSoftkey(SOFTKEY_NEW, &m_softkeyCommand);
    m_softkeys->addSoftkey(SOFTKEY_ACCEPT, &m_softkeyCommand);
    // activate starts on the last job and relies on the wrap: with 3 jobs its walk goes 3, 1, 2.
    m_jobs.setWrapAround(true);
}

JseJobSrchDlgC::~JseJobSrchDlgC()
{
    hide();
    delete m_softkeys;
    delete m_timeField;
    delete m_dateField;
    delete m_note2Field;
    delete m_note1Field;
    delete m_positionField;
    delete m_creatorField;
    delete m_nameField;
}

// The place comes from m_jobs and not from the job passed in, so the iterator must already stand
// on that job.
void JseJobSrchDlgC::showJob(const FSJobC& job)
{
    m_name.format("%s", job.getName());
    m_creator.format("%s", job.getCreator());
    m_creationTime = job.getCreationTime();
    FixStringT place;
    // The remainder keeps each number to at most three digits: place 7 of 1012 reads 7/12.
    place.format("%d/%d", m_jobs.getPosition() % 1000, m_jobs.getCount() % 1000);
    m_position.format("%3s", PtSrchC::narrow(place).c_str());
    m_note1.format("%s", job.getNote(0));
    m_note2.format("%s", job.getNote(1));
}

void JseJobSrchDlgC::showDefaultJob()
{
    // acceptJob compares the shown name with this same text 1 to decide whether the default job is
    // to be created.
    m_name.loadText(1);
    char creator[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(JSESRCH_CREATOR, creator) != 0)
        creator[0] = '\0';
    m_creator.format("%s", creator);
    makeCurrentTimeStamp(m_creationTime);
    m_note1.assignNarrow("");
    m_note2.assignNarrow("");
    m_position.format("%3s", "1/1");
}

void JseJobSrchDlgC::activate()
{
    // The count of the start: counting again would move the walk off the
    // last job.
    m_jobs.start(true);
    const int count = m_jobs.getCount();
    const std::string current = jseSrchCurrentJob();
    bool shown = false;
    FSRecordRefT ref;
    if (!current.empty() && findJobRecord(current.c_str(), ref))
    {
        // Loaded once ahead of the walk; the loop only moves the iterator until its name matches,
        // so that stepping goes on from the current job.
        if (std::unique_ptr<FSJobC> job = loadJob(current.c_str()))
        {
            for (int i = 0; i < count; ++i)
            {
                const char* name = m_jobs.getJobName();
                if (name != nullptr && current == name)
                {
                    showJob(*job);
                    shown = true;
                    break;
                }
                m_jobs.next();
            }
        }
    }
    else
    {
        // The last job that loads, then the first, the second and so on.
        for (int i = 0; i < count && !shown; ++i)
        {
            const char* name = m_jobs.getJobName();
            if (name != nullptr && findJobRecord(name, ref))
            {
                if (std::unique_ptr<FSJobC> job = loadJob(name))
                {
                    showJob(*job);
                    shown = true;
                    break;
                }
            }
            m_jobs.next();
        }
    }
    if (!shown)
        showDefaultJob();
    UserDialogAdgC::activate();
}

bool JseJobSrchDlgC::stepJob(bool backwards)
{
    // With one job or none there is nowhere to step to, and the texts stay as they are.
    if (m_jobs.getCount() <= 1)
        return false;
    if (backwards)
        m_jobs.previous();
    else
        m_jobs.next();
    const char* name = m_jobs.getJobName();
    std::unique_ptr<FSJobC> job = name != nullptr ? loadJob(name) : nullptr;
    // The iterator has already moved here: the old job stays on show, and the next step goes on
    // from the place that did not load.
    if (job == nullptr)
    {
        devBeepAlarm();
        return false;
    }
    showJob(*job);
    return true;
}

CommandC* JseJobSrchDlgC::acceptJob()
{
    const std::string current = jseSrchCurrentJob();
    const std::string shown = PtSrchC::narrow(m_name);
    // A shown name equal to the current one still counts as changed when that job does not load,
    // so that a default job can be made under it.
    const bool changed = shown != current || loadJob(shown.c_str()) == nullptr;
    // Set ahead of the writes, since the count of corrections further down reads the current job
    // back.
    if (changed)
        devSetSysAscii(JSESRCH_CURRENT_JOB, shown.c_str());
    short toSerial = 0;
    // With this status at 1 the search ends here: the chosen job is current, but the transaction
    // below is not reached.
    if (devGetStatus(JSESRCH_TO_SERIAL, toSerial) == 0 && toSerial == 1)
    {
        showRs232InfoOnce(false);
        return JseApplC::endCommand();
    }
    const std::uint8_t code = m_application.getProgramCode();
    bool recorded = true;
    {
        // A default job made here and its corrections reach the memory
        // together or not at all (each writer shows its box when it fails).
        FSWriteTransactionC whole(nullptr, {});
        if (changed)
        {
            FixStringT defaultName;
            defaultName.loadText(1);
            // Only an empty job list together with the default name leads to creation; other names
            // go straight to the corrections.
            if (shown == PtSrchC::narrow(defaultName) && !m_jobs.hasJobs())
                recorded = openOrCreateDefaultJob(code, false);
            recorded = recorded && recordCorrections(code, 0, false, nullptr);
        }
        // Serves a job left unchanged but without corrections, and is skipped once a step above
        // has failed.
        if (recorded && jseSrchCorrectionsCount(jseSrchCurrentJob()) == 0)
            recorded = recordCorrections(code, 0, false, nullptr);
        // Commits only when each write went through; the block then closes the transaction before
        // the old job is put back or the message box runs.
        recorded = recorded && commitJobAction(whole);
    }
    if (!recorded)
    {
        // The job did not take what the choice writes (its box shown): the
        // current job stays the one it was and the search stays.
        devSetSysAscii(JSESRCH_CURRENT_JOB, current.c_str());
        restorePointIdFromJob();
        return new NopCmdC();
    }
    JseSetMesDlgC box;
    box.run();
    restorePointIdFromJob();
    return JseApplC::endCommand();
}

void JseJobSrchDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    const std::int32_t code = key != nullptr ? key->getKeyCode() : 0;
    UserDialogAdgC::handleEvent(event, command);
    if (code == KEY_ENTER)
    {
        delete command;
        command = acceptJob();
        return;
    }
    // Left and right step only when the base class answers with a command from the name field. The
    // no-op takes the place of the command used up.
    if ((code == KEY_LEFT || code == KEY_RIGHT) && command != nullptr && command->getTarget() == m_nameField)
    {
        stepJob(code == KEY_LEFT);
        delete command;
        command = new NopCmdC();
    }
}

void JseJobSrchDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getTarget() != m_softkeys)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    switch (m_softkeys->getPressedSoftkey())
    {
    case SOFTKEY_NEW:
        delete command;
        // The memory is checked before the entry opens; without a storage instance the check is
        // passed over.
        if (FSStorageC* storage = FSStorageC::getInstance(); storage != nullptr && storage->isMemoryFull())
        {
            JseMemFullDlgC box;
            box.run();
            command = new NopCmdC();
            return;
        }
        command = m_application.replaceCommand(true);
        return;
    case SOFTKEY_ACCEPT:
        delete command;
        command = acceptJob();
        return;
    default:
        UserDialogAdgC::filterCommand(command);
        return;
    }
}

bool JseJobSrchDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_nameField->isUsable() && m_creatorField->isUsable() &&
           m_positionField->isUsable() && m_note1Field->isUsable() && m_note2Field->isUsable() &&
           m_dateField->isUsable() && m_timeField->isUsable() && m_softkeys->isUsable();
}
