/*
 * Lets the user enter a new job and makes it the current one. The first activation fills the
 * fields, and a timer keeps the shown date and time up to date. The store softkey leads through
 * filterCommand to storeJob, which checks the name, writes the job and its corrections record in
 * one transaction and ends the application. A refused or failed attempt answers with a command
 * that does nothing, so the entry stays open with its text. The back softkey swaps in the search
 * dialog.
 */
#include "app/data/search/JseJobEntryDlgC.h"

#include <string>

#include "app/adgets/DateAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TimeAdgC.h"
#include "app/data/search/JseApplC.h"
#include "app/data/search/JseMsgBoxes.h"
#include "app/data/search/PtSrchC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/TimerEvtC.h"
#include "app/services/CurrentJob.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/PointIds.h"
#include "app/services/SerialRecords.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSJobIteratorC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSWriteTransactionC.h"

namespace
{
const unsigned short JSEENTRY_CURRENT_JOB = 913;
const unsigned short JSEENTRY_CREATOR = 914;
const unsigned short JSEENTRY_TO_SERIAL = 76;
// No asterisk, slash, question mark, dollar, percent, ampersand, hash, at
// or exclamation sign in a name; creator and notes lose asterisk and slash.
const std::uint32_t JSEENTRY_NAME_OPTIONS = 1 | 2 | 4 | 32 | 64;
const std::uint32_t JSEENTRY_TEXT_OPTIONS = 1 | 2;

bool jseEntryNameRegistered(const std::string& name)
{
    FSJobIteratorC jobs;
    if (!jobs.start(false))
        return false;
    const int count = jobs.count();
    for (int i = 0; i < count; ++i)
    {
        const char* registered = jobs.getJobName();
        // The comparison is exact, so names that differ only in case count as different.
        if (registered != nullptr && name == registered)
            return true;
        jobs.next();
    }
    return false;
}
} // namespace

JseJobEntryDlgC::JseJobEntryDlgC(JseApplC& application)
    : UserDialogAdgC(DIALOG_ID), m_application(application), m_creationTime(), m_softkeyCommand(CMD_KIND_USER, 0),
      m_nameField(new StringAdgC(NAME_FIELD, &m_name, nullptr)),
      m_creatorField(new StringAdgC(CREATOR_FIELD, &m_creator, nullptr)),
      m_note1Field(new StringAdgC(NOTE1_FIELD, &m_note1, nullptr)),
      m_note2Field(new StringAdgC(NOTE2_FIELD, &m_note2, nullptr)),
      m_dateField(new DateAdgC(DATE_FIELD, &m_creationTime, nullptr)),
      m_timeField(new TimeAdgC(TIME_FIELD, &m_creationTime, nullptr)), m_softkeys(new SoftkeysAdgC(SOFTKEYS)),
      m_timer(), m_filled(false)
{
    m_nameField->addOptions(JSEENTRY_NAME_OPTIONS);
    m_creatorField->addOptions(JSEENTRY_TEXT_OPTIONS);
    m_note1Field->addOptions(JSEENTRY_TEXT_OPTIONS);
    m_note2Field->addOptions(JSEENTRY_TEXT_OPTIONS);
    m_softkeys->addSoftkey(SOFTKEY_STORE, &m_softkeyCommand);
    m_softkeys->addSoftkey(SOFTKEY_BACK, &m_softkeyCommand);
}

JseJobEntryDlgC::~JseJobEntryDlgC()
{
    // Timer and display are stopped before the adgets are deleted, since each tick changes the
    // time stamp that the date and time fields were given.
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

void JseJobEntryDlgC::activate()
{
    // A box closing activates the entry again: the typed fields stay.
    if (m_filled)
    {
        m_timer.start(REFRESH_MS);
        UserDialogAdgC::activate();
        return;
    }
    // Set once and not cleared here, so later activations only restart the timer and keep the
    // typed text.
    m_filled = true;
    m_name.assignNarrow("");
    char creator[DEV_SYS_TEXT_SIZE] = {};
    // A failed read gives an empty creator field, not leftover buffer content.
    if (devGetSysAscii(JSEENTRY_CREATOR, creator) != 0)
        creator[0] = '\0';
    m_creator.format("%s", creator);
    makeCurrentTimeStamp(m_creationTime);
    m_timer.start(REFRESH_MS);
    UserDialogAdgC::activate();
}

CommandC* JseJobEntryDlgC::storeJob()
{
    // The creator is saved before any check, so it is offered again next time even if this job is
    // refused.
    devSetSysAscii(JSEENTRY_CREATOR, PtSrchC::narrow(m_creator).c_str());
    // The record keeps 16 characters: the name checked is the one stored.
    const std::string name = PtSrchC::narrow(m_name).substr(0, NAME_WIDTH);
    FixStringT allJobs;
    allJobs.loadText(2);
    if (jseEntryNameRegistered(name))
    {
        JseJobExistDlgC box;
        box.run();
        return new NopCmdC();
    }
    // The wording of text 2 is refused as a job name, just like an empty one.
    if (name == PtSrchC::narrow(allJobs) || name.empty())
    {
        JseInvJobNameDlgC box;
        box.run();
        return new NopCmdC();
    }
    short toSerial = 0;
    // Only a successful read with a nonzero status takes this way out: the application ends
    // without a job being stored, and the current job stays unchanged.
    if (devGetStatus(JSEENTRY_TO_SERIAL, toSerial) == 0 && toSerial != 0)
    {
        showRs232InfoOnce(false);
        return JseApplC::endCommand();
    }
    FSJobC job;
    job.setName(name.c_str());
    job.setCreator(PtSrchC::narrow(m_creator).c_str());
    // The stamp is taken anew, so the record carries the moment of storing and not the last
    // refresh of the display.
    TimeStampT now;
    makeCurrentTimeStamp(now);
    job.setCreationTime(now);
    job.setNote(0, PtSrchC::narrow(m_note1).c_str());
    job.setNote(1, PtSrchC::narrow(m_note2).c_str());
    job.setContentType(FS_CONTENT_MEASUREMENT);
    // The old current job is remembered because the setting changes below before it is known
    // whether the corrections can be written.
    char previous[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(JSEENTRY_CURRENT_JOB, previous) != 0)
        previous[0] = '\0';
    // The job and its corrections reach the memory together or not at all.
    bool created = false;
    // Tells the failures apart: when recordCorrections fails it has shown its own box, while a
    // failed store or commit still needs the memory box below.
    bool boxShown = false;
    {
        // The inner braces end the transaction before the cleanup, so deleteJob and the restoring
        // of the current job run outside it.
        FSWriteTransactionC whole(nullptr, {});
        if (job.store())
        {
            // The corrections go into the current job; their write shows
            // its own box when it fails.
            devSetSysAscii(JSEENTRY_CURRENT_JOB, job.getName());
            created = recordCorrections(m_application.getProgramCode(), 0, false, nullptr);
            boxShown = !created;
            // The commit is tried only after the corrections were written, and from here on the
            // flag also carries its result.
            created = created && whole.commit();
        }
    }
    if (!created)
    {
        // The job's files made for it go too: the name (not registered
        // before) stays free for the next try.
        if (jseEntryNameRegistered(name))
            deleteJob(name.c_str());
        // The current job stays the one it was, never a name without a job.
        devSetSysAscii(JSEENTRY_CURRENT_JOB, previous);
        if (!boxShown)
        {
            IntMemoryFullDlgC box;
            box.run();
        }
        return new NopCmdC();
    }
    JseSetMesDlgC box;
    box.run();
    restorePointIdFromJob();
    return JseApplC::endCommand();
}

void JseJobEntryDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const TimerEvtC* timer = TimerEvtC::fromEvent(event);
    // The id is compared so that ticks of other timers go on to the base class. A tick of this
    // timer ends here with a command that does nothing.
    if (timer != nullptr && m_timer.isRunning() && timer->getTimerId() == m_timer.getId())
    {
        makeCurrentTimeStamp(m_creationTime);
        delete command;
        command = new NopCmdC();
        return;
    }
    UserDialogAdgC::handleEvent(event, command);
}

void JseJobEntryDlgC::filterCommand(CommandC*& command)
{
    // Only commands from this dialog's own softkey bar are handled below; everything else, null
    // included, goes to the base class.
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getTarget() != m_softkeys)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    switch (m_softkeys->getPressedSoftkey())
    {
    case SOFTKEY_STORE:
        // The softkey was already read from the bar, so the old command can be deleted before
        // storeJob supplies its successor.
        delete command;
        command = storeJob();
        return;
    case SOFTKEY_BACK:
        delete command;
        command = m_application.replaceCommand(false);
        return;
    default:
        UserDialogAdgC::filterCommand(command);
        return;
    }
}

bool JseJobEntryDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_nameField->isUsable() && m_creatorField->isUsable() &&
           m_note1Field->isUsable() && m_note2Field->isUsable() && m_dateField->isUsable() &&
           m_timeField->isUsable() && m_softkeys->isUsable();
}
