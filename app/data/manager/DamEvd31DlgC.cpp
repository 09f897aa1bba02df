/*
 * Turns the operator's choice of job, patterns and order into settings of the application, and
 * from there into a command that opens a viewer or the search. The arrow keys move a job iterator,
 * and the name it stands on becomes the text of the job line. The station and point patterns reach
 * the application only through copySelection(), which the show and search softkeys run before they
 * build their command. Commands are passed by reference and owned by whoever replaces them, so the
 * old one is deleted before a new one is put in its place.
 */
#include "app/data/manager/DamEvd31DlgC.h"

#include <cstring>
#include <memory>

#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamFindMeasPtIDDlgC.h"
#include "app/data/manager/DamNoDataMatchDlgC.h"
#include "app/storage/FSReadTransactionC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillIC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUserIteratorC.h"

namespace
{
const unsigned short DAMEVD31_CURRENT_JOB = 913;

// Accepts null, because both a system text and an iterator's job name are tested with it.
bool hasJobRecord(const char* name)
{
    return name != nullptr && loadJob(name) != nullptr;
}
} // namespace

// The adgets keep pointers to the text members and commands, which are declared before them in the
// class and so are constructed first.
DamEvd31DlgC::DamEvd31DlgC(DamApplC& application)
    : UserDialogAdgC(DIALOG_ID), m_jobText(), m_pointText(), m_stationText(), m_jobCommand(CMD_KIND_USER, 0),
      m_orderCommand(CMD_KIND_USER, 0), m_softkeyCommand(CMD_KIND_USER, 0), m_jobLine(new SelectionListAdgC(JOB_LINE)),
      m_orderList(new SelectionListAdgC(ORDER_LIST)), m_pointLine(new PointNoAdgC(POINT_LINE, &m_pointText, nullptr)),
      m_stationLine(new PointNoAdgC(STATION_LINE, &m_stationText, nullptr)), m_softkeys(new SoftkeysAdgC(SOFTKEYS)),
      m_jobs(), m_application(application), m_activated(false), m_allJobs(false)
{
    m_jobLine->addItemText(&m_jobText, &m_jobCommand);
    m_jobLine->setSelectionAndInitial(0);
    m_orderList->addItemTextId(FORWARD_TEXT, &m_orderCommand);
    m_orderList->addItemTextId(BACKWARD_TEXT, &m_orderCommand);
    m_orderList->setSelectionAndInitial(0);
    m_softkeys->addSoftkey(SOFTKEY_SHOW, &m_softkeyCommand);
    m_softkeys->addSoftkey(SOFTKEY_MAIN_MENU, &m_softkeyCommand);
    m_softkeys->addSoftkey(SOFTKEY_SEARCH, &m_softkeyCommand);

    // The current job when it has a job record, else the first job that has one.
    char current[DEV_SYS_TEXT_SIZE] = {};
    devGetSysAscii(DAMEVD31_CURRENT_JOB, current);
    if (m_jobs.start(false))
    {
        const int count = m_jobs.getCount();
        bool found = false;
        // The iterator is left standing on the job that is found, because stepJob() later moves on
        // from there. With three jobs and the current one third, next() runs twice and the match
        // comes at i = 2.
        if (hasJobRecord(current))
            for (int i = 0; i < count && !found; ++i)
            {
                if (m_jobs.getJobName() != nullptr && std::strcmp(m_jobs.getJobName(), current) == 0)
                    found = true;
                else
                    m_jobs.next();
            }
        if (!found)
        {
            // The first search may have walked the iterator through the list, so the fallback
            // starts again from the beginning.
            m_jobs.start(false);
            for (int i = 0; i < count && !found; ++i)
            {
                if (hasJobRecord(m_jobs.getJobName()))
                    found = true;
                else
                    m_jobs.next();
            }
        }
        if (found)
            m_jobText.format("%s", m_jobs.getJobName());
    }
    // With no suitable job the text is still empty here, and the application is given that empty
    // name.
    m_application.setJobName(m_jobText);
}

DamEvd31DlgC::~DamEvd31DlgC()
{
    hide();
    delete m_softkeys;
    delete m_stationLine;
    delete m_pointLine;
    delete m_orderList;
    delete m_jobLine;
}

void DamEvd31DlgC::activate()
{
    // Only the first activation takes the job from the system; later ones keep what the job line
    // shows, while both patterns go back to "*" each time.
    if (!m_activated)
    {
        m_activated = true;
        char current[DEV_SYS_TEXT_SIZE] = {};
        devGetSysAscii(DAMEVD31_CURRENT_JOB, current);
        m_jobText.format("%s", current);
    }
    m_pointText.assignNarrow("*");
    m_stationText.assignNarrow("*");
    m_allJobs = false;
    UserDialogAdgC::activate();
}

void DamEvd31DlgC::showCurrentJobName()
{
    const char* name = m_jobs.getJobName();
    if (hasJobRecord(name))
        m_jobText.format("%s", name);
}

// Steps through a ring of all jobs plus one extra entry, for which the iterator does not move;
// m_allJobs alone marks it. With three jobs, Right on job 3 shows the all-jobs entry with the
// position still 3. Left from there only clears the flag and shows job 3 again, while Right calls
// next() and relies on the iterator to go round to job 1.
void DamEvd31DlgC::stepJob(bool backwards)
{
    const int count = m_jobs.getCount();
    // Without jobs, or with the iterator on none, there is no place to step from.
    if (count <= 0 || m_jobs.getPosition() == 0)
        return;
    const bool atEnd = backwards ? m_jobs.getPosition() == 1 : m_jobs.getPosition() == count;
    if (atEnd && !m_allJobs)
    {
        // The all-jobs entry sits between the last and the first job.
        m_allJobs = true;
        m_jobText.loadText(DamApplC::ALL_JOBS_TEXT);
        return;
    }
    // The iterator stays put in just one case: leaving the all-jobs entry towards the side it was
    // entered from.
    if (!m_allJobs || atEnd)
    {
        if (backwards)
            m_jobs.previous();
        else
            m_jobs.next();
    }
    m_allJobs = false;
    showCurrentJobName();
}

void DamEvd31DlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    const std::int32_t code = key != nullptr ? key->getKeyCode() : 0;
    UserDialogAdgC::handleEvent(event, command);
    // The base class has to run first, since the target of the command it produces tells whether
    // the job line was concerned. The step is then complete, so a no-op takes the command's place.
    if ((code == KEY_LEFT || code == KEY_RIGHT) && command != nullptr && command->getTarget() == m_jobLine)
    {
        stepJob(code == KEY_LEFT);
        delete command;
        command = new NopCmdC();
    }
}

void DamEvd31DlgC::copySelection()
{
    m_application.setJobName(m_jobText);
    m_application.setStationFilter(m_stationText);
    m_application.setPointFilter(m_pointText);
    // Any selection other than the backward text counts as forward.
    m_application.setForward(m_orderList->getSelectedTextId() != BACKWARD_TEXT);
    FixStringT allJobs;
    allJobs.loadText(DamApplC::ALL_JOBS_TEXT);
    // The flag comes from comparing the shown text, not from m_allJobs, so the job line's text
    // decides what is searched.
    m_application.setAllJobs(m_jobText.equals(allJobs));
}

void DamEvd31DlgC::showFirstRecord(CommandC*& command)
{
    delete command;
    command = nullptr;
    // Must come before the station check and openRecordList(), as both work on what the
    // application holds.
    copySelection();
    const char* filter = m_application.getStationFilter();
    // Stays true for an empty pattern or "*", which need no station lookup.
    bool stationFound = true;
    if (filter[0] != '\0' && std::strcmp(filter, "*") != 0)
    {
        // The typed filter reaches the job only as the bound text-id filter.
        FSReadTransactionC reads;
        FSUserIteratorC stations;
        if (!m_application.isAllJobs())
            stations.setJobName(m_application.getJobName());
        stations.setTextIdFilter(filter);
        stations.addItemType(FS_ITEM_STATION);
        stationFound = stations.start(false) && stations.getCount() > 0;
    }
    // The record list is opened only if a station matched, which spares the walk through the
    // records when none can fit.
    if (stationFound && m_application.openRecordList(false))
    {
        BusyStateGuardC busy;
        m_application.setSingleStep(false);
        // The second argument means backwards, so a forward walk passes false. On success the
        // command already holds what opens the viewer.
        if (m_application.stepToMatchingRecord(command, !m_application.isForward()))
            return;
    }
    // A failed step may have left a command behind; deleting null is harmless when it did not.
    delete command;
    command = nullptr;
    {
        DamNoDataMatchDlgC box;
        box.run();
    }
    command = new NopCmdC();
}

void DamEvd31DlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getTarget() != m_softkeys)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    switch (m_softkeys->getPressedSoftkey())
    {
    case SOFTKEY_SHOW:
        showFirstRecord(command);
        return;
    case SOFTKEY_SEARCH:
    {
        // The search dialog works on the application, so it needs the selection copied before it
        // is created.
        copySelection();
        delete command;
        auto* replace = new DlgCmdC();
        replace->setOperation(new DamFindMeasPtIDDlgC(m_application, true), DLG_OP_REPLACE);
        replace->setExecutor(&m_application);
        command = replace;
        return;
    }
    case SOFTKEY_MAIN_MENU:
    {
        delete command;
        auto* main = new ApplCmdC();
        main->setOperation(nullptr, APPL_OP_RETURN_TO_MAIN);
        command = main;
        return;
    }
    // The command is still intact here, so the base class can deal with it.
    default:
        UserDialogAdgC::filterCommand(command);
        return;
    }
}

bool DamEvd31DlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_jobLine->isUsable() && m_orderList->isUsable() &&
           m_pointLine->isUsable() && m_stationLine->isUsable() && m_softkeys->isUsable();
}
