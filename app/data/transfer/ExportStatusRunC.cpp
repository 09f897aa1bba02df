/*
 * Runs a file export inside a status dialog and turns its outcome into the command that ends the
 * dialog. The first activate checks the stick, calls the dialog's prepare and then loops over its
 * step, drawing and reading the device queues itself because the event loop doesn't get a turn
 * meanwhile. Afterwards a timer is started, and its event reaches the dialog's onEndTimer through
 * handleEvent, where failedEnd, doneEnd or againEnd can supply the command. m_running guards
 * against activations in the middle of the loop, m_ended against a restart of the timer after the
 * end.
 */
#include "app/data/transfer/ExportStatusRunC.h"

#include "app/adgets/ProgressBarAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TitleStringAdgC.h"
#include "app/data/manager/DamExpStatusDlgC.h"
#include "app/data/manager/DamGsiCutBox.h"
#include "app/data/manager/DamTransferDoneDlgC.h"
#include "app/exchange/export/GsiCutTallyC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DataManagerDialogsIC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DevFacadeKeys.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/EventQueueIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/MirtEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillC.h"
#include "app/framework/TimerEvtC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/PageWdgC.h"
#include "app/graphics/SoftkeysWdgC.h"
#include "app/services/NotAvailableBox.h"

namespace
{
// The progress bar shows the fraction done.
constexpr std::int32_t EXPRUN_BAR_FRACTION = 0;
// Names the function in the box shown when no new export dialog can be made.
constexpr TEXT_ID EXPRUN_TRANSFER_NAME = 27067;
} // namespace

// The adgets get the addresses of the shown texts and of m_progress, so this object must outlive
// them. Each text exists twice: plain for the getters, and with a leading blank for the screen.
ExportStatusRunC::ExportStatusRunC(UserDialogAdgC& dialog, TEXT_ID suffix, const std::u16string& folder)
    : m_dialog(dialog), m_titleLine(new TitleStringAdgC(TITLE_LINE, &m_titleShown)),
      m_itemLine(new StringAdgC(ITEM_LINE, &m_itemShown, nullptr)),
      m_folderLine(new StringAdgC(FOLDER_LINE, &m_folderShown, nullptr)),
      m_progressBar(new ProgressBarAdgC(PROGRESS_BAR, &m_progress, EXPRUN_BAR_FRACTION)),
      m_softkeys(new SoftkeysAdgC(SOFTKEYS)), m_softkeyCommand(CMD_KIND_USER, 0), m_timer(), m_progress(0.0f),
      m_endState(STATE_RUNNING), m_firstActivation(true), m_done(false), m_exported(false), m_running(false),
      m_ended(false)
{
    m_softkeys->addSoftkey(SOFTKEY_CANCEL, &m_softkeyCommand);
    if (suffix != 0)
        m_suffix.loadText(suffix);
    m_title.loadText(TITLE_TEXT);
    // Title "Export" and suffix "Roads" would give "Export Roads"; without a suffix no blank is
    // left hanging at the end.
    if (!m_suffix.isEmpty())
    {
        m_title.appendChar(' ');
        m_title.append(m_suffix);
    }
    m_titleShown.assignNarrow(" ");
    m_titleShown.append(m_title);
    m_folder.assignWide(DamExpStatusDlgC::shortenPathForDisplay(folder).c_str());
    m_folderShown.assignNarrow(" ");
    m_folderShown.append(m_folder);
    setItemNarrow("");
}

// The run owns its adgets. They go here in the body, while the texts and the progress value they
// point to still exist, since members are destroyed after it.
ExportStatusRunC::~ExportStatusRunC()
{
    m_timer.stop();
    delete m_softkeys;
    delete m_progressBar;
    delete m_folderLine;
    delete m_itemLine;
    delete m_titleLine;
}

bool ExportStatusRunC::adgetsUsable() const
{
    return m_titleLine->isUsable() && m_itemLine->isUsable() && m_folderLine->isUsable() &&
           m_progressBar->isUsable() && m_softkeys->isUsable();
}

void ExportStatusRunC::setItem(const std::u16string& item)
{
    m_item.assignWide(item.c_str());
    // Fields are padded with a blank before the text; an empty item shows it alone.
    m_itemShown.assignNarrow(" ");
    m_itemShown.append(m_item);
}

void ExportStatusRunC::setItemNarrow(const char* item)
{
    // Null is taken as an empty text.
    m_item.assignNarrow(item != nullptr ? item : "");
    m_itemShown.assignNarrow(" ");
    m_itemShown.append(m_item);
}

void ExportStatusRunC::activate(const std::function<void()>& prepare, const std::function<void()>& step)
{
    // A box over the dialog while it runs activates it again: the run goes on.
    if (m_running)
        return;
    devSetStatus(STATUS_TRANSFER_IDLE, 0);
    if (m_firstActivation)
    {
        // Both flags are set before any work starts: a box opened by prepare or step activates the
        // dialog again, and that nested call must neither begin a second export nor start the
        // timer.
        m_firstActivation = false;
        m_running = true;
        // A stick counts as full only when the query succeeds (0) and reports 0 bytes. If the
        // query fails, the export is tried anyway and a write error has to tell.
        unsigned long bytes = 1;
        if (devHasExtMemFolder() != 0)
            setEndState(STATE_STICK_MISSING);
        else if (devGetFreeUsbStickStorage(bytes) == 0 && bytes == 0)
            setEndState(STATE_STICK_FULL);
        else
        {
            // The tally begins before prepare and the steps, so it is in place for the lines they
            // write; doneEnd shows its box afterwards.
            GsiCutTallyC::begin();
            prepare();
            runSteps(step);
        }
        m_running = false;
    }
    // The timer starts after a failed check too: the error box and the closing command come from
    // the timer's event, not from inside activate. Once the end is reached, a box closing over the
    // dialog must not start it again.
    if (!m_ended)
        m_timer.start(TIMER_MS);
}

void ExportStatusRunC::deactivate()
{
    // A box opened during the run deactivates the dialog; the transfer is still going on, so its
    // status stays as it is.
    if (m_running)
        return;
    m_timer.stop();
    devSetStatus(STATUS_TRANSFER_IDLE, 1);
}

void ExportStatusRunC::runSteps(const std::function<void()>& step)
{
    redraw();
    // prepare may already have finished the work; then the dialog is drawn once and no step is
    // called.
    if (m_done)
        return;
    while (m_endState == STATE_RUNNING)
    {
        step();
        // The poll follows the step even if that step has just failed. setEndState keeps the first
        // state, so a step that set 3 (write failed) stays at 3 although cancel is found right
        // after.
        const PollT poll = pollDevice(m_dialog, true);
        if (poll == POLL_STICK_REMOVED)
        {
            setEndState(STATE_STICK_MISSING);
            return;
        }
        if (poll == POLL_CANCEL)
        {
            setEndState(STATE_CANCELLED);
            return;
        }
        redraw();
        if (onShown)
            onShown();
        // Tested after the redraw, so the progress of the last step still reaches the screen.
        if (m_done)
            return;
    }
}

void ExportStatusRunC::redraw()
{
    // Without a main object of this type nothing is drawn and the loop simply goes on.
    if (auto* main = dynamic_cast<QuillC*>(QuillIC::instance()))
        main->refreshDisplay();
}

ExportStatusRunC::PollT ExportStatusRunC::pollDevice(DialogAdgC& dialog, bool watchStick)
{
    PollT found = POLL_NOTHING;
    int message = 0;
    if (devGetMirtMsg(message) == 0)
    {
        // Returns at once, leaving a waiting key or tap unread; a removed stick outweighs a
        // cancel.
        if (watchStick && message == USB_REMOVED_MESSAGE)
            return POLL_STICK_REMOVED;
        // A power-off request or another message is the event loop's, as if never looked at.
        if (EventQueueIC* queue = EventQueueIC::instance())
            queue->push(new MirtEvtC(message, 0));
    }
    // No wait: a transfer of thousands of lines would wait that long again.
    std::int32_t key = KEY_NO_FUNCTION;
    char16_t character = 0;
    if (devGetKey(0, key, character) == 0 && key == KEY_SOFT1)
        found = POLL_CANCEL;
    DevPointT point{0, 0};
    if (devGetTouch(0, point) == 0)
    {
        // The bar of the shown page, laid out by the last redraw.
        const SoftkeysWdgC* bar = nullptr;
        // The tap is compared with the widgets really on screen. Without a tree, a page or a
        // softkey bar, the tap is taken from the queue and has no effect.
        auto* tree = dynamic_cast<DialogWdgC*>(dialog.getWidget());
        PageWdgC* page = tree != nullptr ? tree->getCurrentPage() : nullptr;
        for (int i = 0; page != nullptr && i < page->getChildCount() && bar == nullptr; ++i)
            bar = dynamic_cast<const SoftkeysWdgC*>(page->getChild(i));
        if (bar != nullptr && bar->getKeyAtPoint(PointT(point.x, point.y)) == KEY_SOFT1)
            found = POLL_CANCEL;
    }
    return found;
}

// A pending command makes this false, so handleEvent can assign the end command without losing one
// that is already there. The timer's id tells this run's events from those of other timers.
bool ExportStatusRunC::isEndTimerEvent(const EventC* event, const CommandC* command) const
{
    const TimerEvtC* timer = TimerEvtC::fromEvent(const_cast<EventC*>(event));
    return timer != nullptr && command == nullptr && !m_ended && m_timer.isRunning() &&
           timer->getTimerId() == m_timer.getId();
}

// The pending command is owned here and deleted before it is replaced. After the end the command
// is still swallowed, but the state no longer changes.
void ExportStatusRunC::abort(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
    if (!m_ended)
        setEndState(STATE_CANCELLED);
}

bool ExportStatusRunC::handleEvent(EventC* event, CommandC*& command, const std::function<CommandC*()>& onEndTimer)
{
    if (isEndTimerEvent(event, command))
    {
        command = onEndTimer();
        return true;
    }
    if (const KeyEvtC* key = KeyEvtC::fromEvent(event); key != nullptr && key->getKeyCode() == KEY_ESC)
    {
        abort(command);
        return true;
    }
    return false;
}

bool ExportStatusRunC::filterCancel(CommandC*& command)
{
    // The target is compared first, so the pressed softkey is asked for only when the command came
    // from this run's own bar. Any other command is left untouched for the dialog.
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getTarget() != m_softkeys ||
        m_softkeys->getPressedSoftkey() != SOFTKEY_CANCEL)
        return false;
    abort(command);
    return true;
}

namespace
{
// Builds the last command of a run. With again set, a new export dialog replaces the current one;
// if none can be made, a box says so and the application ends instead. Without it, exports to the
// internal memory are switched off before the end.
CommandC* exprunExportDialogOrEnd(ApplicationC& application, std::int32_t preselection, bool again)
{
    if (again)
    {
        DataManagerDialogsIC* dialogs = DataManagerDialogsIC::instance();
        DialogAdgC* exportDialog = dialogs != nullptr ? dialogs->createExportDialog(application, preselection) : nullptr;
        if (exportDialog != nullptr)
        {
            auto* replace = new DlgCmdC();
            replace->setOperation(exportDialog, DLG_OP_REPLACE);
            replace->setExecutor(&application);
            return replace;
        }
        showNotAvailableBox(EXPRUN_TRANSFER_NAME);
    }
    else
    {
        devSetExpInternal(false);
    }
    auto* end = new ApplCmdC();
    end->setOperation(nullptr, APPL_OP_END);
    return end;
}
} // namespace

CommandC* ExportStatusRunC::failedEnd(ApplicationC& application, std::int32_t preselection)
{
    // Timer and flag come before the box: closing the box activates the dialog again, and with
    // m_ended still false activate would start the timer and report the same end twice.
    m_timer.stop();
    m_ended = true;
    DamExpStatusDlgC::showTransferError(m_endState);
    return exprunExportDialogOrEnd(application, preselection, true);
}

// Only answer 1 leads to another export; any other way of closing the box ends the application.
CommandC* ExportStatusRunC::doneEnd(ApplicationC& application, std::int32_t preselection)
{
    m_timer.stop();
    m_ended = true;
    m_progress = 1.0f;
    int answer = 0;
    {
        // A road's GSI lines may have had values cut to their word.
        showGsiCutBox();
        DamTransferDoneDlgC box(m_suffix, 0);
        answer = box.run();
    }
    return exprunExportDialogOrEnd(application, preselection, answer == 1);
}

CommandC* ExportStatusRunC::againEnd(ApplicationC& application, std::int32_t preselection)
{
    stop();
    return exprunExportDialogOrEnd(application, preselection, true);
}

// Stopping the timer alone wouldn't last, as the next activate would start it again; m_ended
// prevents that.
void ExportStatusRunC::stop()
{
    m_timer.stop();
    m_ended = true;
}
