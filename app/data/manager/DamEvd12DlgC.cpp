/*
 * Builds a new job from what is entered and writes it to storage. The fields work on the dialog's
 * own strings, and filterCommand exchanges a softkey's command for the one that storeJob or leave
 * answers. storeJob checks the name, puts it into the system's current-job text and writes job and
 * corrections in one transaction; if that fails, the earlier text comes back and the form stays
 * open. Between activate and deactivate a timer keeps the creation time current.
 */
#include "app/data/manager/DamEvd12DlgC.h"

#include <string>

#include "app/adgets/DateAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TimeAdgC.h"
#include "app/data/search/DamDataSavedDlgC.h"
#include "app/data/manager/DamEvd11DlgC.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamInvalidJobNameDlgC.h"
#include "app/data/manager/DamJobExistsDlgC.h"
#include "app/data/search/PtSrchC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/TimerEvtC.h"
#include "app/services/CurrentJob.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/PointIds.h"
#include "app/services/SerialRecords.h"
#include "app/services/SureToTermIgnoreChangesDlgC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSJobIteratorC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSWriteTransactionC.h"

namespace
{
const unsigned short DAMEVD12_CURRENT_JOB = 913;
const unsigned short DAMEVD12_CREATOR = 914;
const unsigned short DAMEVD12_TO_SERIAL = 76;
const TEXT_ID DAMEVD12_ALL_JOBS = 2;
// No asterisk, slash, question mark, dollar, percent, ampersand, hash, at
// or exclamation sign in a name; creator and notes lose asterisk and slash.
const std::uint32_t DAMEVD12_NAME_OPTIONS = 1 | 2 | 4 | 32 | 64;
const std::uint32_t DAMEVD12_TEXT_OPTIONS = 1 | 2;
// The instruments that show the creator of a job.
const std::int32_t DAMEVD12_CREATOR_PROPERTIES[] = {213, 214, 211, 212, 222, 219};

// One property out of the list is enough.
bool damEvd12ShowsCreator()
{
    for (std::int32_t property : DAMEVD12_CREATOR_PROPERTIES)
        if (devHasProperty(static_cast<CSV::SensorTypePropertyT>(property)))
            return true;
    return false;
}

// The comparison is exact, so names that differ in case are different names. The count is read
// once and bounds the loop, whatever next() does after the last job. A list that cannot be started
// answers false, like a name not found.
bool damEvd12NameRegistered(const std::string& name)
{
    FSJobIteratorC jobs;
    if (!jobs.start(false))
        return false;
    const int count = jobs.count();
    for (int i = 0; i < count; ++i)
    {
        const char* registered = jobs.getJobName();
        if (registered != nullptr && name == registered)
            return true;
        jobs.next();
    }
    return false;
}

// A failed read gives an empty string, even if the call has already written into the buffer.
std::string damEvd12SysText(unsigned short id)
{
    char text[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(id, text) != 0)
        text[0] = '\0';
    return text;
}

CommandC* damEvd12Browser(DamApplC& application)
{
    auto* replace = new DlgCmdC();
    replace->setOperation(new DamEvd11DlgC(application), DLG_OP_REPLACE);
    replace->setExecutor(&application);
    return replace;
}
} // namespace

// The fields receive pointers to members declared before them in the class, so those exist by the
// time the fields are made. Date and time field share one time stamp: a single write to
// m_creationTime serves both.
DamEvd12DlgC::DamEvd12DlgC(DamApplC& application)
    : UserDialogAdgC(DIALOG_ID), m_application(application), m_creationTime(), m_softkeyCommand(CMD_KIND_USER, 0),
      m_nameField(new StringAdgC(NAME_FIELD, &m_name, nullptr)),
      m_creatorField(new StringAdgC(CREATOR_FIELD, &m_creator, nullptr)),
      m_note1Field(new StringAdgC(NOTE1_FIELD, &m_note1, nullptr)),
      m_note2Field(new StringAdgC(NOTE2_FIELD, &m_note2, nullptr)),
      m_dateField(new DateAdgC(DATE_FIELD, &m_creationTime, nullptr)),
      m_timeField(new TimeAdgC(TIME_FIELD, &m_creationTime, nullptr)), m_softkeys(new SoftkeysAdgC(SOFTKEYS)),
      m_timer()
{
    if (damEvd12ShowsCreator())
        m_creator.format("%s", damEvd12SysText(DAMEVD12_CREATOR).c_str());
    // Taken after the creator is filled in, so the prefilled creator does not count as a change by
    // the user.
    m_initial[0].assign(m_name);
    m_initial[1].assign(m_creator);
    m_initial[2].assign(m_note1);
    m_initial[3].assign(m_note2);
    makeCurrentTimeStamp(m_creationTime);
    m_nameField->addOptions(DAMEVD12_NAME_OPTIONS);
    m_creatorField->addOptions(DAMEVD12_TEXT_OPTIONS);
    m_note1Field->addOptions(DAMEVD12_TEXT_OPTIONS);
    m_note2Field->addOptions(DAMEVD12_TEXT_OPTIONS);
    m_softkeys->addSoftkey(SOFTKEY_BACK, &m_softkeyCommand);
    m_softkeys->addSoftkey(SOFTKEY_STORE, &m_softkeyCommand);
    m_softkeys->addSoftkey(SOFTKEY_LEAVE, &m_softkeyCommand);
}

// The dialog is hidden while its fields still exist, then they are deleted in reverse order of
// creation. The strings they point to are members and outlive them.
DamEvd12DlgC::~DamEvd12DlgC()
{
    m_timer.stop();
    hide();
    delete m_softkeys;
    delete m_timeField;
    delete m_dateField;
    delete m_note2Field;
    delete m_note1Field;
    delete m_creatorField;
    delete m_nameField;
}

// Compares with the texts the form started with, so typing something and taking it back counts as
// unchanged. The creation time is left out; the timer alone would otherwise make the form look
// changed.
bool DamEvd12DlgC::isChanged() const
{
    return m_name.differs(m_initial[0]) || m_creator.differs(m_initial[1]) || m_note1.differs(m_initial[2]) ||
           m_note2.differs(m_initial[3]);
}

// The time is renewed before the base class activates the dialog, because the one from the
// constructor may be old by now.
void DamEvd12DlgC::activate()
{
    makeCurrentTimeStamp(m_creationTime);
    m_timer.start(REFRESH_MS);
    UserDialogAdgC::activate();
}

void DamEvd12DlgC::deactivate()
{
    m_timer.stop();
    UserDialogAdgC::deactivate();
}

CommandC* DamEvd12DlgC::storeJob()
{
    short toSerial = 0;
    // With the status at 1 no job is written: the form gives way to the browser before the name is
    // even looked at. A status that cannot be read counts as not set.
    if (devGetStatus(DAMEVD12_TO_SERIAL, toSerial) == 0 && toSerial == 1)
    {
        showRs232InfoOnce(false);
        return damEvd12Browser(m_application);
    }
    const std::string creator = PtSrchC::narrow(m_creator);
    devSetSysAscii(DAMEVD12_CREATOR, creator.c_str());
    // The record keeps 16 characters: the name checked is the one stored.
    const std::string name = PtSrchC::narrow(m_name).substr(0, NAME_WIDTH);
    FixStringT allJobs;
    allJobs.loadText(DAMEVD12_ALL_JOBS);
    // The test runs on the shortened name: "ABCDEFGHIJKLMNOPQRST" is checked and stored as
    // "ABCDEFGHIJKLMNOP". The all-jobs text is refused because a job of that name could not be
    // told from the entry for all jobs.
    if (name.empty() || name == PtSrchC::narrow(allJobs) || name.find('*') != std::string::npos)
    {
        DamInvalidJobNameDlgC box;
        box.run();
        return new NopCmdC();
    }
    // Asked before the current job is touched, so a refusal here has no name to put back.
    if (damEvd12NameRegistered(name))
    {
        DamJobExistsDlgC box;
        box.run();
        return new NopCmdC();
    }
    // Kept for the failure path below. The new name has to be in the system text before the
    // writers run, as neither is given it as an argument.
    const std::string previous = damEvd12SysText(DAMEVD12_CURRENT_JOB);
    devSetSysAscii(DAMEVD12_CURRENT_JOB, name.c_str());
    devSetSysAscii(DAMEVD12_CREATOR, creator.c_str());
    // The job and its corrections reach the memory together or not at all
    // (each writer shows its box when it fails).
    bool created = false;
    {
        // The inner block ends the transaction before the clean-up below looks at the result. If
        // the job fails, && skips the corrections and commit is not reached.
        FSWriteTransactionC whole(nullptr, {});
        created = createMeasurementJob(PtSrchC::narrow(m_note1).c_str(), PtSrchC::narrow(m_note2).c_str(),
                                       m_creationTime, true) &&
                  recordCorrections(PROGRAM_CODE, 0, false, nullptr);
        // A failed commit comes after both writers have succeeded, so no box has been shown yet.
        // Clearing the flag sends it down the same path as a failed writer.
        if (created && !whole.commit())
        {
            created = false;
            IntMemoryFullDlgC box;
            box.run();
        }
    }
    // Rolled back: the job's files made for it go too, so the name (not
    // registered before) stays free for the next try.
    if (!created && damEvd12NameRegistered(name))
        deleteJob(name.c_str());
    if (!created)
    {
        // The creation has said so (memory full): the current job stays the
        // one it was, never a name without a job, and the form stays with
        // what was entered for another try.
        devSetSysAscii(DAMEVD12_CURRENT_JOB, previous.c_str());
        restorePointIdFromJob();
        return new NopCmdC();
    }
    DamDataSavedDlgC box;
    box.run();
    return damEvd12Browser(m_application);
}

// An unchanged form leaves without a question. In a changed one the answer 1 leaves, and any other
// answer keeps the form and its entries.
CommandC* DamEvd12DlgC::leave(bool toMainLevel)
{
    if (isChanged())
    {
        SureToTermIgnoreChangesDlgC box;
        if (box.run() != 1)
            return new NopCmdC();
    }
    if (!toMainLevel)
        return damEvd12Browser(m_application);
    auto* main = new ApplCmdC();
    main->setOperation(nullptr, APPL_OP_RETURN_TO_MAIN);
    return main;
}

void DamEvd12DlgC::handleEvent(EventC* event, CommandC*& command)
{
    const TimerEvtC* timer = TimerEvtC::fromEvent(event);
    // The form's own tick ends here and does not reach the base class. A tick that arrives when
    // the timer is stopped, or one with another id, is passed on like any other event.
    if (timer != nullptr && m_timer.isRunning() && timer->getTimerId() == m_timer.getId())
    {
        makeCurrentTimeStamp(m_creationTime);
        delete command;
        command = new NopCmdC();
        return;
    }
    UserDialogAdgC::handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // Asked after the base class, and just when that has produced no command. Answering 0 sets a
    // command that does nothing, which keeps the key from going further.
    if (command == nullptr && key != nullptr && key->getKeyCode() == KEY_ESC && isChanged())
    {
        SureToTermIgnoreChangesDlgC box;
        // Yes lets the key go on to the data manager, which leaves the form.
        if (box.run() == 0)
            command = new NopCmdC();
    }
}

void DamEvd12DlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getTarget() != m_softkeys)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The softkeys were all given the same command object, so the command cannot tell which was
    // pressed; the softkey bar is asked instead.
    switch (m_softkeys->getPressedSoftkey())
    {
    case SOFTKEY_BACK:
        delete command;
        command = leave(false);
        return;
    case SOFTKEY_STORE:
        delete command;
        command = storeJob();
        return;
    case SOFTKEY_LEAVE:
        delete command;
        command = leave(true);
        return;
    default:
        UserDialogAdgC::filterCommand(command);
        return;
    }
}

// One field that is not usable makes the whole form unusable.
bool DamEvd12DlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_nameField->isUsable() && m_creatorField->isUsable() &&
           m_note1Field->isUsable() && m_note2Field->isUsable() && m_dateField->isUsable() &&
           m_timeField->isUsable() && m_softkeys->isUsable();
}
