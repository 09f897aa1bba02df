#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/framework/EventTimerT.h"
#include "app/framework/FixStringT.h"
#include "app/framework/ScreenSaverDisableLockC.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class ProgressBarAdgC;
class SoftkeysAdgC;
class StringAdgC;

// What the import status dialogs share: two lines (the source file and the
// target), a progress bar and one softkey that aborts, the source file of the
// file-list selection read by its real bytes, the polling of the stick's
// removal and the abort while an import holds the event loop, and the finish
// on the dialog's own 50 ms timer once the run inside the first activation
// has ended. Each dialog runs its transfer in runFirst and reports it in
// finish.
class ImportStatusDlgC : public UserDialogAdgC
{
public:
    // The end states of a transfer (the export's failure codes).
    enum TransferStateT : std::int32_t
    {
        STATE_SOUND = 0,
        STATE_ABORTED = 2,
        STATE_UNREADABLE = 4,
        STATE_OUT_OF_RANGE = 5,
        STATE_STORAGE_FULL = 6,
        STATE_NOTHING = 8,
        STATE_STICK_GONE = 10,
        STATE_NOT_APPLIED = 11,
    };
    // readLine's answers.
    static constexpr short LINE_READ = 0;
    static constexpr short LINE_END = 29;
    static constexpr short LINE_FAILED = 2;
    static constexpr std::size_t LINE_CAPACITY = 1024;
    static constexpr std::int32_t TIMER_MS = 50;
    static constexpr int LINES_PER_BATCH = 50;
    static constexpr unsigned short STATUS_TRANSFER_IDLE = 108;
    static constexpr std::int32_t MESSAGE_STICK_REMOVED = 19;
    static constexpr std::int16_t PAGE_DATA_MANAGER_START = 7700;

    ~ImportStatusDlgC() override;
    ImportStatusDlgC(const ImportStatusDlgC&) = delete;
    ImportStatusDlgC& operator=(const ImportStatusDlgC&) = delete;

    void activate() override;
    void deactivate() override;
    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    std::int32_t getState() const { return m_state; }
    bool isDone() const { return m_done; }
    float getProgress() const { return m_progress; }
    long getFileSize() const { return m_fileSize; }
    const EventTimerT& getTimer() const { return m_timer; }
    const FixStringT& getText1() const { return m_text1; }
    const FixStringT& getText2() const { return m_text2; }
    const std::u16string& getSourcePath() const { return m_sourcePath; }
    const char* getTargetName() const { return m_targetName; }
    bool isSourceOpen() const { return m_source != nullptr; }
    // The abort of the softkey and of the Escape key: state 2.
    void abortImport(CommandC*& command);

    // One line of the open source, by its bytes: LF, CR LF, a CR alone and
    // a last line without line end each end one line, the line end not
    // kept; a line longer than capacity - 1 bytes is cut there and goes on
    // as the next. 0 a line, 29 the end of the file, 2 a read failure or no
    // file.
    static short readLine(std::FILE* file, char* buffer, std::size_t capacity);
    // The same; ended is false when the line was cut (it goes on).
    static short readLine(std::FILE* file, char* buffer, std::size_t capacity, bool& ended);
    // The same; length is the bytes read into the buffer (a NUL byte among
    // them included).
    static short readLine(std::FILE* file, char* buffer, std::size_t capacity, bool& ended, std::size_t& length);
    // As readLine, the bytes widened as Windows-1252. ended is false when
    // the line was cut (it goes on); nul is true when the line read holds
    // a NUL byte (the text stops there).
    static short readWideLine(std::FILE* file, char16_t* buffer, std::size_t capacity, bool& ended, bool& nul);
    // The box of a transfer state; 1 when the full-memory box was answered 1
    // (or the box naming a job another program holds was shown).
    std::int32_t showStateBox(std::int32_t state);

protected:
    // dialogId: the layout's (14740 or 14750); the lines take id + 1 and
    // id + 2, the bar id + 3, the softkeys id + 4 with the abort id + 5.
    ImportStatusDlgC(std::int16_t dialogId, const char* targetName);

    // The transfer, inside the first activation.
    virtual void runFirst() = 0;
    // On a tick of the step timer: the command that hands control on, or
    // null while there is nothing to report yet.
    virtual CommandC* finish() = 0;
    // Once after every batch, with the display redrawn (a test looks at it).
    virtual void onBatchShown() {}

    // The first state that ends the import stays.
    void setState(std::int32_t state);
    void setDone() { m_done = true; }
    void setProgress(float progress) { m_progress = progress; }
    // The stick's folder is gone.
    static bool stickAbsent();
    // Opens the selected file; false (nothing open) when it cannot be.
    bool openSource();
    void closeSource();
    std::FILE* source() const { return m_source; }
    // The read position over the file size; false (state 5) when the
    // position lies outside the file.
    bool updateProgress(float scale = 1.0f);
    // Redraws the display and looks once at the device messages, the keys
    // and the taps: the stick's removal is state 10, the first softkey
    // (key or tap) state 2; other keys are dropped, other messages stay the
    // event loop's.
    void pollAndRedraw();
    void redraw();
    // The lines shown again from m_text1 and m_text2.
    void refreshLines() { fillLines(); }
    // The commands at the end of an import.
    CommandC* failureCommand(std::int32_t boxAnswer) const;
    // currentJob: the job the import made current, named in the box.
    static CommandC* doneCommand(const FixStringT& name, std::int32_t count, bool withCount,
                                 const char* currentJob = nullptr);
    static CommandC* startFileManager();
    static CommandC* endApplication();

    FixStringT m_text1;
    FixStringT m_text2;
    std::u16string m_folder;
    std::u16string m_fileName;
    char m_targetName[57];
    bool m_padFirstLineAfter;

private:
    void fillLines();

    StringAdgC* m_line1;
    StringAdgC* m_line2;
    ProgressBarAdgC* m_progressBar;
    SoftkeysAdgC* m_softkeys;
    UserCmdC m_softkeyCommand;
    std::int16_t m_softkeysId;
    std::int16_t m_abortId;
    FixStringT m_shown1;
    FixStringT m_shown2;
    EventTimerT m_timer;
    ScreenSaverDisableLockC m_screenSaverLock;
    std::u16string m_sourcePath;
    std::FILE* m_source;
    long m_fileSize;
    float m_progress;
    std::int32_t m_state;
    // The job whose file another program held when the import's store
    // failed: its end box names it, not a full memory.
    std::string m_heldJob;
    bool m_done;
    bool m_firstActivation;
    bool m_running;
    bool m_finished;
};
