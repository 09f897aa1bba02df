#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "app/framework/EventTimerT.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"

class ApplicationC;
class CommandC;
class DialogAdgC;
class EventC;
class ProgressBarAdgC;
class SoftkeysAdgC;
class StringAdgC;
class TitleStringAdgC;
class UserDialogAdgC;

// What the export status dialogs of single files (formats, roads, the code
// list) share: the fields of layout 14590 (title, item, shortened folder,
// progress, the cancel softkey), status 108 while they run, the stick's
// checks at the first activation, the step loop that redraws and reads the
// device queues itself, and the 50 ms timer that ends the dialog. Each
// dialog owns one and calls it from its own operations; the steps, the
// clean-up and the end stay the dialog's.
class ExportStatusRunC
{
public:
    static constexpr std::int16_t DIALOG_ID = 14590;
    static constexpr std::int16_t TITLE_LINE = 14591;
    static constexpr std::int16_t ITEM_LINE = 14592;
    static constexpr std::int16_t FOLDER_LINE = 14593;
    static constexpr std::int16_t PROGRESS_BAR = 14594;
    static constexpr std::int16_t SOFTKEYS = 14595;
    static constexpr std::int16_t SOFTKEY_CANCEL = 14596;
    static constexpr TEXT_ID TITLE_TEXT = 14590;
    static constexpr unsigned short STATUS_TRANSFER_IDLE = 108;
    static constexpr unsigned short STATUS_DATA_KIND = 306;
    static constexpr std::int32_t TIMER_MS = 50;
    static constexpr int USB_REMOVED_MESSAGE = 19;

    // The end state of an export (shown by DamExpStatusDlgC::showTransferError).
    enum EndStateT : std::int32_t
    {
        STATE_RUNNING = 0,
        STATE_NOTHING_EXPORTED = 1,
        STATE_CANCELLED = 2,
        STATE_WRITE_FAILED = 3,
        STATE_START_FAILED = 5,
        STATE_DISK_FULL = 7,
        STATE_STICK_FULL = 9,
        STATE_STICK_MISSING = 10,
        STATE_CALIBRATION_REFUSED = 11,
    };
    // What one look at the device queues found.
    enum PollT : std::int32_t
    {
        POLL_NOTHING = 0,
        POLL_STICK_REMOVED = 1,
        POLL_CANCEL = 2,
    };

    // suffix: the member's title text (0 none); folder: the target folder.
    ExportStatusRunC(UserDialogAdgC& dialog, TEXT_ID suffix, const std::u16string& folder);
    ~ExportStatusRunC();
    ExportStatusRunC(const ExportStatusRunC&) = delete;
    ExportStatusRunC& operator=(const ExportStatusRunC&) = delete;

    bool adgetsUsable() const;

    // Status 108 := 0; on the first activation the stick's checks and then
    // the export (prepare, then the step loop while the state is 0); then
    // the end timer.
    void activate(const std::function<void()>& prepare, const std::function<void()>& step);
    // The timer stopped, status 108 := 1.
    void deactivate();
    // The step loop: redraw, then step, poll and redraw until done or an
    // end state is set.
    void runSteps(const std::function<void()>& step);

    // The end timer's event while no command is pending: true when it was
    // this run's; the timer stops after its first event.
    bool isEndTimerEvent(const EventC* event, const CommandC* command) const;
    // Escape and the cancel softkey outside the loop: end state 2 and a
    // NopCmdC in place of the pending command.
    void abort(CommandC*& command);
    // True (and the command answered) for the cancel softkey's command.
    bool filterCancel(CommandC*& command);
    // The events every member answers alike: the end timer (onEndTimer's
    // command) and Escape (abort). False for any other event, which is the
    // member's dialog's to handle.
    bool handleEvent(EventC* event, CommandC*& command, const std::function<CommandC*()>& onEndTimer);

    // The box of the end state; then a new export dialog in this dialog's
    // place, or the end of the data manager when it cannot be made.
    CommandC* failedEnd(ApplicationC& application, std::int32_t preselection);
    // The done box with the suffix text: answer 1 a new export dialog,
    // anything else the end of the data manager.
    CommandC* doneEnd(ApplicationC& application, std::int32_t preselection);
    // A new export dialog without a box (the member showed its own).
    CommandC* againEnd(ApplicationC& application, std::int32_t preselection);
    // The end timer stopped for good: the member ends in its own way.
    void stop();

    void setItem(const std::u16string& item);
    void setItemNarrow(const char* item);
    void setEndState(std::int32_t state)
    {
        if (m_endState == STATE_RUNNING)
            m_endState = state;
    }
    std::int32_t getEndState() const { return m_endState; }
    bool isDone() const { return m_done; }
    void setDone() { m_done = true; }
    bool isExported() const { return m_exported; }
    void setExported() { m_exported = true; }
    float getProgress() const { return m_progress; }
    void setProgress(float progress) { m_progress = progress > 1.0f ? 1.0f : progress; }
    const FixStringT& getTitle() const { return m_title; }
    const FixStringT& getSuffix() const { return m_suffix; }
    const FixStringT& getItem() const { return m_item; }
    const FixStringT& getFolderText() const { return m_folder; }
    const EventTimerT& getTimer() const { return m_timer; }
    bool isRunning() const { return m_running; }

    // Redraws the top of the screen through the main object.
    static void redraw();
    // Takes one device message, key and tap: message 19 (when the stick is
    // watched) or key code 31, from a key or a tap on the first softkey of
    // the dialog's bar. Other messages go back to the event loop; other keys
    // and taps are dropped.
    static PollT pollDevice(DialogAdgC& dialog, bool watchStick);

    // Called after each redraw of the loop (a test slows the export there).
    std::function<void()> onShown;

private:
    UserDialogAdgC& m_dialog;
    FixStringT m_title;
    FixStringT m_suffix;
    FixStringT m_item;
    FixStringT m_folder;
    FixStringT m_titleShown;
    FixStringT m_itemShown;
    FixStringT m_folderShown;
    TitleStringAdgC* m_titleLine;
    StringAdgC* m_itemLine;
    StringAdgC* m_folderLine;
    ProgressBarAdgC* m_progressBar;
    SoftkeysAdgC* m_softkeys;
    UserCmdC m_softkeyCommand;
    EventTimerT m_timer;
    float m_progress;
    std::int32_t m_endState;
    bool m_firstActivation;
    bool m_done;
    bool m_exported;
    bool m_running;
    bool m_ended;
};
