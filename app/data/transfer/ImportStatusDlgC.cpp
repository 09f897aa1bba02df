/*
 * Forms the base of the import status dialogs: it finds the source file, shows two lines and a
 * bar, and turns the final state into a command. The first activate calls runFirst, which a
 * derived dialog can build from openSource, readLine, updateProgress and pollAndRedraw. Problems
 * met on the way are recorded with setState and are not reported at once. The timer started
 * afterwards triggers finish, whose command closes the dialog. m_running keeps a nested activation
 * from starting the run again, and m_finished keeps the end from being reported twice.
 */
#include "app/data/transfer/ImportStatusDlgC.h"

#include <cstring>

#include "app/adgets/ProgressBarAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/data/files/FileManagerApplC.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamExpStatusDlgC.h"
#include "app/data/manager/DamTransferDoneDlgC.h"
#include "app/data/files/FileListC.h"
#include "app/data/transfer/DAMImportDataDlgC.h"
#include "app/data/transfer/ExportStatusRunC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DevFacadeKeys.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/TimerEvtC.h"
#include "app/services/CurrentJob.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace
{
// The bar shows the fraction, without a running mode.
constexpr std::int32_t IMPORT_BAR_FRACTION = 0;
} // namespace

// The ids follow from the dialog's own: with dialogId 100 the lines are 101 and 102, the bar 103,
// the softkey bar 104 and the abort softkey 105. A derived dialog's layout must number its fields
// in this order.
ImportStatusDlgC::ImportStatusDlgC(std::int16_t dialogId, const char* targetName)
    : UserDialogAdgC(dialogId), m_targetName{}, m_padFirstLineAfter(false), m_line1(nullptr), m_line2(nullptr),
      m_progressBar(nullptr), m_softkeys(nullptr), m_softkeyCommand(CMD_KIND_USER, 0),
      m_softkeysId(static_cast<std::int16_t>(dialogId + 4)), m_abortId(static_cast<std::int16_t>(dialogId + 5)),
      m_timer(), m_source(nullptr), m_fileSize(0), m_progress(0.0f), m_state(STATE_SOUND), m_done(false),
      m_firstActivation(true), m_running(false), m_finished(false)
{
    // At most the array's size less one is copied. The array starts zeroed, so a longer name is
    // cut but still ends with a zero.
    if (targetName != nullptr)
        std::strncpy(m_targetName, targetName, sizeof m_targetName - 1);
    m_line1 = new StringAdgC(static_cast<std::int16_t>(dialogId + 1), &m_shown1, nullptr);
    m_line2 = new StringAdgC(static_cast<std::int16_t>(dialogId + 2), &m_shown2, nullptr);
    m_line1->setAlignment(StringAdgC::ALIGN_LEFT);
    m_line2->setAlignment(StringAdgC::ALIGN_LEFT);
    m_progressBar = new ProgressBarAdgC(static_cast<std::int16_t>(dialogId + 3), &m_progress, IMPORT_BAR_FRACTION);
    m_softkeys = new SoftkeysAdgC(m_softkeysId);
    m_softkeys->addSoftkey(m_abortId, &m_softkeyCommand);
    // The source is the file the file list holds selected now.
    if (const FileListC* list = FileListC::existing())
    {
        char16_t path[FileListC::PATH_UNITS] = {};
        char16_t label[FileListC::TEXT_UNITS] = {};
        list->getFolder(path, label);
        m_folder = path;
        m_fileName = label;
    }
    // Folder "A" and file "B.GSI" give "A\B.GSI". Without a file list both parts are empty, and
    // openSource has no file to find.
    m_sourcePath = m_folder + u"\\" + m_fileName;
    // The screen saver stays locked for the dialog's whole life; the destructor releases it.
    m_screenSaverLock.setLocked(true);
}

// The timer is stopped and the dialog hidden before its adgets are deleted, so neither an event
// nor a redraw meets a deleted adget. A source left open by an interrupted run is closed here too.
ImportStatusDlgC::~ImportStatusDlgC()
{
    m_timer.stop();
    hide();
    closeSource();
    m_screenSaverLock.setLocked(false);
    delete m_softkeys;
    delete m_progressBar;
    delete m_line2;
    delete m_line1;
}

bool ImportStatusDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_line1->isUsable() && m_line2->isUsable() && m_progressBar->isUsable() &&
           m_softkeys->isUsable();
}

// ---- life cycle -----------------------------------------------------------------

void ImportStatusDlgC::fillLines()
{
    // With the flag set the first line appears exactly as given; otherwise it gets a leading
    // blank, as the second line does in both cases.
    if (m_padFirstLineAfter)
        m_shown1 = m_text1;
    else
    {
        m_shown1.assignNarrow(" ");
        m_shown1.append(m_text1);
    }
    m_shown2.assignNarrow(" ");
    m_shown2.append(m_text2);
}

void ImportStatusDlgC::activate()
{
    UserDialogAdgC::activate();
    // A box over the running import (the point-id question) activates the
    // dialog again when it closes: the run goes on where it stood.
    if (m_running)
        return;
    fillLines();
    devSetStatus(STATUS_TRANSFER_IDLE, 0);
    if (m_firstActivation)
    {
        // Set before runFirst, because a box it opens calls activate again while the import is
        // still under way.
        m_firstActivation = false;
        m_running = true;
        runFirst();
        m_running = false;
    }
    // Started after a failed run as well, since finish is called from the timer's event in
    // handleEvent.
    if (!m_finished)
        m_timer.start(TIMER_MS);
}

void ImportStatusDlgC::deactivate()
{
    UserDialogAdgC::deactivate();
    // During the run this comes from a box opened over the dialog, so the transfer status stays
    // unchanged.
    if (m_running)
        return;
    m_timer.stop();
    devSetStatus(STATUS_TRANSFER_IDLE, 1);
}

// The first problem wins: if the stick is removed after a store failed, the stored state stays and
// decides the box and the command.
void ImportStatusDlgC::setState(std::int32_t state)
{
    if (m_state != STATE_SOUND)
        return;
    m_state = state;
    // Known only in the action whose store failed; the box comes later.
    if (state == STATE_STORAGE_FULL)
        m_heldJob = takeHeldJobInUse();
}

// Writes the state directly and not through setState, so an operator's abort replaces a problem
// recorded earlier.
void ImportStatusDlgC::abortImport(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
    m_state = STATE_ABORTED;
}

void ImportStatusDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const TimerEvtC* timer = TimerEvtC::fromEvent(event);
    if (timer != nullptr && m_timer.isRunning() && timer->getTimerId() == m_timer.getId())
    {
        // The base class sees the timer event first; if it produces a command, that one goes out
        // and finish waits for a later event.
        UserDialogAdgC::handleEvent(event, command);
        if (command != nullptr || m_finished)
            return;
        // finish may return null, for instance while there is nothing to report yet; m_finished
        // then stays false and the next timer event asks again.
        command = finish();
        if (command != nullptr)
        {
            // Reported once; the command removes the dialog.
            m_finished = true;
            m_timer.stop();
        }
        return;
    }
    if (const KeyEvtC* key = KeyEvtC::fromEvent(event); key != nullptr && key->getKeyCode() == KEY_ESC)
    {
        // After the end Escape is still taken here and not passed to the base class, so it can't
        // add a second way out.
        if (!m_finished)
            abortImport(command);
        return;
    }
    UserDialogAdgC::handleEvent(event, command);
}

void ImportStatusDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == m_softkeys &&
        m_softkeys->getPressedSoftkey() == m_abortId)
    {
        if (!m_finished)
            abortImport(command);
        else
        {
            // The end command is already on its way, so the late softkey is answered with a
            // command that does nothing.
            delete command;
            command = new NopCmdC();
        }
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

// ---- the source ------------------------------------------------------------------

bool ImportStatusDlgC::stickAbsent()
{
    return devHasExtMemFolder() != 0;
}

// Opens the source at its start and finds its size for the progress. A stream still open from an
// earlier call is closed first, so calling it again starts over.
bool ImportStatusDlgC::openSource()
{
    closeSource();
    m_source = plat::openReadStream(m_sourcePath);
    if (m_source == nullptr)
        return false;
    long size = 0;
    m_fileSize = devFileSize(m_sourcePath.c_str(), &size) == 0 ? size : 0;
    // If the device gives no usable size, the end of the stream is measured instead. The stream
    // must go back to the start, or the first read would meet the end of the file.
    if (m_fileSize <= 0 && std::fseek(m_source, 0, SEEK_END) == 0)
    {
        m_fileSize = std::ftell(m_source);
        std::fseek(m_source, 0, SEEK_SET);
    }
    return true;
}

void ImportStatusDlgC::closeSource()
{
    // fclose must not be called with null. The pointer is cleared afterwards, so closing twice
    // does no harm.
    if (m_source != nullptr)
        std::fclose(m_source);
    m_source = nullptr;
}

// The shorter forms drop what the caller doesn't need: here whether the line was complete, in the
// next one its length.
short ImportStatusDlgC::readLine(std::FILE* file, char* buffer, std::size_t capacity)
{
    bool ended = false;
    return readLine(file, buffer, capacity, ended);
}

short ImportStatusDlgC::readLine(std::FILE* file, char* buffer, std::size_t capacity, bool& ended)
{
    std::size_t length = 0;
    return readLine(file, buffer, capacity, ended, length);
}

// Reads one line without its line end; LF, CR LF and a lone CR all count as one. capacity includes
// the closing zero, hence the minimum of 2. With capacity 4, "abcdef" and a line end come as "abc"
// with ended false, then "def" with ended true. The buffer is sure to be terminated only for
// LINE_READ and LINE_END.
short ImportStatusDlgC::readLine(std::FILE* file, char* buffer, std::size_t capacity, bool& ended,
                                 std::size_t& length)
{
    ended = false;
    length = 0;
    if (file == nullptr || buffer == nullptr || capacity < 2)
        return LINE_FAILED;
    bool any = false;
    while (length + 1 < capacity)
    {
        // Kept as int, because a char could not tell the byte 0xFF from EOF.
        const int c = std::fgetc(file);
        if (c == EOF)
        {
            if (std::ferror(file))
                return LINE_FAILED;
            // The last line of a file ends with the file.
            ended = any;
            break;
        }
        any = true;
        if (c == '\n')
        {
            ended = true;
            break;
        }
        if (c == '\r')
        {
            // CR LF, and a CR alone (older office programs end lines so).
            const int next = std::fgetc(file);
            // The byte after a CR belongs to the next line unless it is an LF: "A", CR, "B" gives
            // "A" and puts "B" back. One byte of push-back is what the C library guarantees, and
            // no more is needed here.
            if (next != '\n' && next != EOF)
                std::ungetc(next, file);
            else if (next == EOF && std::ferror(file))
                return LINE_FAILED;
            ended = true;
            break;
        }
        buffer[length++] = static_cast<char>(c);
    }
    buffer[length] = '\0';
    // Nothing read at all means the end of the file. An empty line is different: its line end
    // counts as read, so it gives LINE_READ with length 0.
    if (!any)
        return LINE_END;
    if (!ended)
    {
        // A full buffer: the line ends here when its line end (or the
        // file's end) comes next, else it goes on.
        const int next = std::fgetc(file);
        if (next == EOF)
            ended = !std::ferror(file);
        else if (next == '\n')
            ended = true;
        else if (next == '\r')
        {
            // A CR right behind a full buffer may be half of a CR LF; the LF has to go as well, or
            // the next call would return an extra empty line.
            const int after = std::fgetc(file);
            if (after != '\n' && after != EOF)
                std::ungetc(after, file);
            ended = true;
        }
        else
            std::ungetc(next, file);
    }
    return LINE_READ;
}

short ImportStatusDlgC::readWideLine(std::FILE* file, char16_t* buffer, std::size_t capacity, bool& ended,
                                     bool& nul)
{
    ended = false;
    nul = false;
    if (buffer == nullptr || capacity < 2)
        return LINE_FAILED;
    char narrow[LINE_CAPACITY];
    // One byte becomes one wide unit, so limiting the narrow read to the smaller of both
    // capacities keeps the copy inside the caller's buffer.
    const std::size_t limit = capacity < sizeof narrow ? capacity : sizeof narrow;
    std::size_t length = 0;
    const short result = readLine(file, narrow, limit, ended, length);
    std::size_t i = 0;
    if (result == LINE_READ)
    {
        // A zero byte inside the line makes strlen stop early. The bytes "ab", 0, "cd" have length
        // 5 but strlen 2: nul is set, and only "ab" is copied.
        nul = std::strlen(narrow) != length;
        for (; narrow[i] != '\0'; ++i)
            buffer[i] = plat::ansiCharToWide(static_cast<unsigned char>(narrow[i]));
    }
    // Reached after a failed read or the end of the file too, so the caller then finds an empty
    // text.
    buffer[i] = u'\0';
    return result;
}

// Sets the bar from the read position; false means the state was set and the caller should stop.
// scale is the share of the bar that reading fills: with 0.5, position 300 of 600 gives 0.25. A
// size of 0 or less skips the division and shows the whole share.
bool ImportStatusDlgC::updateProgress(float scale)
{
    if (m_source == nullptr)
        return true;
    const long position = std::ftell(m_source);
    // A position beyond the known size means the file no longer fits what openSource measured. A
    // negative size stands for unknown and turns that comparison off.
    if (position < 0 || (m_fileSize >= 0 && position > m_fileSize))
    {
        setState(STATE_OUT_OF_RANGE);
        return false;
    }
    m_progress = m_fileSize > 0 ? scale * static_cast<float>(position) / static_cast<float>(m_fileSize) : scale;
    if (m_progress > 1.0f)
        m_progress = 1.0f;
    return true;
}

// ---- the run's display and polling --------------------------------------------------

void ImportStatusDlgC::redraw()
{
    ExportStatusRunC::redraw();
}

// Meant to be called between batches of the run. A finding only sets the state, so the run must
// look at the state afterwards and stop by itself.
void ImportStatusDlgC::pollAndRedraw()
{
    redraw();
    onBatchShown();
    devSetSignalActivity(true);
    // The same poll as the export family's run: the stick's removal, the
    // first softkey by key or touch; other keys dropped, other messages put
    // back for the event loop.
    switch (ExportStatusRunC::pollDevice(*this, true))
    {
    case ExportStatusRunC::POLL_STICK_REMOVED:
        setState(STATE_STICK_GONE);
        break;
    case ExportStatusRunC::POLL_CANCEL:
        setState(STATE_ABORTED);
        break;
    default:
        break;
    }
}

// ---- the end ------------------------------------------------------------------------

std::int32_t ImportStatusDlgC::showStateBox(std::int32_t state)
{
    // The boxes are the export's: 2 cancelled, 5 out of range (14932),
    // 8 nothing imported (14933), 11 not applied (14930). A store another
    // program's hold on the job's file stopped names that job; the data
    // manager follows, as after a full memory, to import again.
    if (state == STATE_STORAGE_FULL && !m_heldJob.empty())
    {
        showJobInUseBox(m_heldJob.c_str());
        // No transfer box is shown in this case, so the answer is made up: 1 is the value for
        // which failureCommand switches to the data manager.
        return 1;
    }
    return DamExpStatusDlgC::showTransferError(state);
}

CommandC* ImportStatusDlgC::startFileManager()
{
    auto* start = new ApplCmdC();
    start->setOperation(new FileManagerApplC(), APPL_OP_START);
    return start;
}

CommandC* ImportStatusDlgC::endApplication()
{
    auto* end = new ApplCmdC();
    end->setOperation(nullptr, APPL_OP_END);
    return end;
}

// Picks the way on after a failure. A full storage leads to the data manager on answer 1 and ends
// the application otherwise; a missing stick brings the import dialog back in this dialog's place.
// Other states, an abort among them, return to the file manager whatever the answer was.
CommandC* ImportStatusDlgC::failureCommand(std::int32_t boxAnswer) const
{
    if (m_state == STATE_STORAGE_FULL)
    {
        if (boxAnswer != 1)
            return endApplication();
        auto* change = new ApplCmdC();
        change->setOperation(new DamApplC(PAGE_DATA_MANAGER_START), APPL_OP_SWITCH);
        return change;
    }
    if (m_state == STATE_STICK_GONE)
    {
        auto* replace = new DlgCmdC();
        replace->setOperation(new DAMImportDataDlgC(), DLG_OP_REPLACE);
        return replace;
    }
    return startFileManager();
}

// Shows the done box and waits for its answer: 1 starts the file manager for another import,
// anything else ends the application. The count appears only if withCount is set, so a count of 0
// can be shown as well; a null currentJob leaves that line out.
CommandC* ImportStatusDlgC::doneCommand(const FixStringT& name, std::int32_t count, bool withCount,
                                        const char* currentJob)
{
    DamTransferDoneDlgC box(name, 0);
    if (withCount)
        box.showCount(count);
    if (currentJob != nullptr)
        box.showCurrentJob(currentJob);
    return box.run() == 1 ? startFileManager() : endApplication();
}
