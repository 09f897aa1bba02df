/*
 * Lets the user pick a job and writes its adjustment report to the USB stick. The job names are
 * gathered once on activation; exportReport then checks the stick and the folder before
 * exportTrvAdjustment writes the file and shows the outcome. The key code travels from handleEvent
 * to filterCommand in m_lastKey, which is set only while the base class handles the event.
 */
#include "app/programs/traverse/secondtraverse/TrvExportDlgC.h"

#include "app/framework/AdgetC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/traverse/secondtraverse/TrvApplC.h"
#include "app/programs/traverse/secondtraverse/TrvDlgSupport.h"
#include "app/programs/traverse/secondtraverse/TrvMenuDlgC.h"
#include "app/programs/traverse/secondtraverse/TrvMsgBoxes.h"
#include "app/programs/traverse/secondtraverse/TrvReport.h"
#include "app/services/USBNoSpaceDlgC.h"
#include "app/services/USBXFoundDlgC.h"
#include "app/storage/FSJobIteratorC.h"
#include "platform/FileSystem.h"

namespace
{
constexpr const char16_t* TRVEXPORT_FOLDER = u"\\Traverse";
constexpr TEXT_ID TRVEXPORT_DEFAULT_JOB = 1;
constexpr int TRVEXPORT_LINE_SIZE = 100;
} // namespace

TrvExportDlgC::TrvExportDlgC(TrvApplC* application)
    : UserDialogAdgC(DIALOG_ID), m_application(application),
      m_work(application != nullptr ? &application->getWorkData() : nullptr), m_jobAt(-1), m_lastKey(0),
      m_command(DIALOG_ID, 0), m_jobList(JOB_LIST), m_deviceList(DEVICE_LIST), m_softkeys(SOFTKEY_BAR)
{
    // The list gets a single item, the address of m_jobName. Stepping rewrites that text instead
    // of moving a selection.
    m_jobList.addItemText(&m_jobName, &m_command);
    m_softkeys.addSoftkey(KEY_EXPORT, &m_command);
    m_softkeys.addSoftkey(KEY_BACK, &m_command);
    m_deviceList.addItemTextId(TEXT_USB_STICK, &m_command);
    m_deviceList.setSelectionAndInitial(0);
}

TrvExportDlgC::~TrvExportDlgC()
{
    hide();
}

bool TrvExportDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_jobList.isUsable() && m_softkeys.isUsable();
}

void TrvExportDlgC::activate()
{
    UserDialogAdgC::activate();
    // Chosen once: a box closing over the dialog keeps the job shown.
    if (!m_jobs.empty() || m_jobAt >= 0 || !m_jobName.isEmpty())
        return;
    FSJobIteratorC jobs;
    // The loop below ends only when next returns false, so the iterator must not start over at the
    // end.
    jobs.setWrapAround(false);
    if (jobs.start(false) && jobs.getCount() > 0)
        do
        {
            if (jobs.getJobName() != nullptr)
                m_jobs.emplace_back(jobs.getJobName());
        } while (jobs.next());
    FixStringT current;
    char currentName[17] = {};
    if (trvCurrentJob(current) && trvNarrow(current, currentName) && trvHasJobRecord(currentName))
    {
        // The current job can be missing from the gathered names. Its name is shown all the same,
        // but m_jobAt stays -1 and stepJob then does nothing.
        for (std::size_t i = 0; i < m_jobs.size(); ++i)
            if (m_jobs[i] == currentName)
                m_jobAt = static_cast<int>(i);
        m_jobName.assign(current);
        return;
    }
    // Without a usable current job, the first gathered name that has a job record is taken. If
    // there is none, m_jobAt stays -1 and a default text is shown.
    for (std::size_t i = 0; i < m_jobs.size() && m_jobAt < 0; ++i)
        if (trvHasJobRecord(m_jobs[i].c_str()))
            m_jobAt = static_cast<int>(i);
    if (m_jobAt >= 0)
        m_jobName.assignNarrow(m_jobs[static_cast<std::size_t>(m_jobAt)].c_str());
    else
        m_jobName.loadText(TRVEXPORT_DEFAULT_JOB);
}

void TrvExportDlgC::stepJob(bool forward)
{
    if (m_jobs.size() <= 1 || m_jobAt < 0)
        return;
    const int count = static_cast<int>(m_jobs.size());
    // Adding count - 1 steps back without a negative dividend. With 3 jobs, back from 0 gives (0 +
    // 2) % 3 = 2, and forward from 2 gives (2 + 1) % 3 = 0.
    const int next = (m_jobAt + (forward ? 1 : count - 1)) % count;
    // A neighbour without a job record is not skipped over: the alarm sounds and the shown job
    // stays.
    if (!trvHasJobRecord(m_jobs[static_cast<std::size_t>(next)].c_str()))
    {
        devBeepAlarm();
        return;
    }
    m_jobAt = next;
    m_jobName.assignNarrow(m_jobs[static_cast<std::size_t>(next)].c_str());
}

void TrvExportDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    m_lastKey = key != nullptr ? key->getKeyCode() : 0;
    UserDialogAdgC::handleEvent(event, command);
    // Cleared at once, so that a command filtered outside a key event is not taken for a left or
    // right step.
    m_lastKey = 0;
    if (key == nullptr)
        return;
    switch (key->getKeyCode())
    {
    case KEY_ESC:
        if (command == nullptr)
            command = trvReplaceBy(new TrvMenuDlgC(m_application));
        break;
    case KEY_USER1:
    case KEY_USER2:
    case KEY_SYSTEM:
        devBeepAlarm();
        // These keys are refused even if the base class made a command of them; that command is
        // freed before its pointer is overwritten.
        delete command;
        command = new NopCmdC();
        break;
    default:
        break;
    }
}

void TrvExportDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER_DLG || command->getTarget() == this)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const AdgetC* from = toAdget(command->getTarget());
    // 0 stands for a target that is no adget and matches none of the ids tested below.
    const std::int16_t id = from != nullptr ? from->getId() : 0;
    if (id == SOFTKEY_BAR && m_softkeys.getPressedSoftkey() == KEY_BACK)
    {
        delete command;
        command = trvReplaceBy(new TrvMenuDlgC(m_application));
        return;
    }
    if (id == SOFTKEY_BAR && m_softkeys.getPressedSoftkey() == KEY_EXPORT)
        exportReport();
    else if (id == JOB_LIST && (m_lastKey == KEY_LEFT || m_lastKey == KEY_RIGHT))
        stepJob(m_lastKey == KEY_RIGHT);
    // What is left ends as an empty command, whether or not it caused an action. An export has
    // shown its own message by now, so its return value is not needed here.
    delete command;
    command = new NopCmdC();
}

bool TrvExportDlgC::exportReport()
{
    unsigned long freeBytes = 0;
    if (devGetFreeUsbStickStorage(freeBytes) != 0)
    {
        USBNoSpaceDlgC box;
        box.run();
        return false;
    }
    // 0 when the stick is there.
    while (devHasExtMemFolder() != 0)
    {
        USBXFoundDlgC box;
        // 0 gives up, 1 asks for the stick again, and another answer leaves the loop and goes on
        // with the export.
        const int again = box.run();
        if (again == 0)
            return false;
        if (again != 1)
            break;
    }
    const char16_t* memory = devGetRemovableMemoryPath();
    m_folder = std::u16string(memory != nullptr ? memory : u"") + TRVEXPORT_FOLDER;
    const plat::Rc made = plat::createDirectory(m_folder);
    // A folder left by an earlier export is accepted. The extra check is needed because a plain
    // file of that name also reports Exists.
    if (made != plat::Rc::Ok && !(made == plat::Rc::Exists && plat::isDirectory(m_folder)))
    {
        USBNoSpaceDlgC box;
        box.run();
        return false;
    }
    exportTrvAdjustment();
    return true;
}

void TrvExportDlgC::exportTrvAdjustment()
{
    // Starts as failed, so a job name that is empty or too long ends in the failure message
    // without the writer being called.
    TrvReportResultT result = TRV_REPORT_FAILED;
    {
        // Lives only in this inner block, so the busy state is over before one of the boxes below
        // waits for the user.
        BusyStateGuardC busy;
        char job[17] = {};
        if (trvNarrow(m_jobName, job) && job[0] != '\0')
            result = writeTrvReport(job, m_folder);
        if (result == TRV_REPORT_WRITTEN)
        {
            // A line that arrived on the serial interface meanwhile is
            // dropped (the report is not answered over the cable).
            unsigned short savedMask = 0;
            getEventWaitMask(savedMask);
            setEventWaitMask(WAIT_BIT_LINE);
            bool ready[8] = {};
            const short waited = devWaitOnEvent(LINE_WAIT_MS, ready);
            // The caller's mask is put back right after the wait, whatever its outcome, so later
            // waits see the events they expect.
            setEventWaitMask(savedMask);
            if (waited == 0 && ready[2])
            {
                char line[TRVEXPORT_LINE_SIZE] = {};
                // One byte less than the buffer is offered, so the last zero of the initialised
                // array stays as terminator.
                devReceiveRS232Message(line, TRVEXPORT_LINE_SIZE - 1);
            }
        }
    }
    if (result == TRV_REPORT_WRITTEN)
    {
        TrvMsgSendFinishDlgC box;
        box.run();
    }
    else if (result == TRV_REPORT_EMPTY)
    {
        TrvMsgNoAdjustmentDlgC box;
        box.run();
    }
    else
    {
        USBNoSpaceDlgC box;
        box.run();
    }
}
