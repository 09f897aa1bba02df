/*
 * Sends job data line by line over the chosen interface and drives the status dialog around it.
 * The first activate() does the whole transfer: it picks the channel, counts the records, lets
 * prepare() find and start the first job, then loops in runSteps(). Each step goes to one
 * exporter, either the IDEX writer or one of two line exporters; when a job ends, completeJob()
 * moves on to the next. The steps report back through m_done, m_failed and m_aborted, which the
 * loop reads between steps. Once the loop has ended, a timer event leads to onEndTimer(), which
 * turns those flags into the closing box and command.
 */
#include "app/data/transfer/DamExpSerStsDlgC.h"

#include <cstring>

#include "app/adgets/ProgressBarAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TitleStringAdgC.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamGsiCutBox.h"
#include "app/data/manager/DamTransferDoneDlgC.h"
#include "app/data/manager/DamTransferFailDlgC.h"
#include "app/data/files/FileListC.h"
#include "app/data/transfer/ExportStatusRunC.h"
#include "app/exchange/export/GsiCutTallyC.h"
#include "app/exchange/export/JobMeasC.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/fixpoints/FixC.h"
#include "app/exchange/idex/IdexWriterC.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/TimerEvtC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/ISDatabaseC.h"
#include "devices/GSI/GsiPrintfOutputHelperC.h"

namespace
{
// The program-wide slots of the serial export's line exporters.
JobMeasC* g_serJobMeas = nullptr;
// At most one of g_serJobMeas, g_serFix and m_idex is set, because createExporter() deletes the
// old exporter first. The step and position methods rely on this: they take the first one that is
// not null. Both slots are shared by all instances of the dialog, so two transfers must not run
// side by side.
FixC* g_serFix = nullptr;

// Compared with the index from FormatListC; any other index goes to the line exporters.
constexpr std::int32_t SER_FORMAT_IDEX = 1;
constexpr std::int32_t SER_BAR_FRACTION = 0;
// These two share one range of numbers with the DamTransferFailDlgC kinds, since m_failKind is
// handed to that box unchanged.
constexpr std::int32_t SER_FAIL_WRITE = 0;
constexpr std::int32_t SER_FAIL_CANCELLED = 1;
// The ASCII control character SUB (Ctrl+Z).
constexpr char SER_END_OF_TEXT = 26;

// Only fills the shared line buffer; completeJob() sends it with the write call that suits the
// exporter.
void serPutEndOfText()
{
    char* line = outputLineBuffer();
    line[0] = SER_END_OF_TEXT;
    line[1] = '\0';
}
} // namespace

// The adgets receive the addresses of m_titleShown, m_jobShown and m_progress, so these members
// must outlive them. The destructor ensures that by deleting the adgets in its body. m_total
// starts at 1 because it is a divisor.
DamExpSerStsDlgC::DamExpSerStsDlgC(DamApplC& application, bool allJobs)
    : UserDialogAdgC(DIALOG_ID), m_application(application), m_allJobs(allJobs), m_kind(KIND_MEASUREMENTS),
      m_bothPending(false), m_format(0), m_jobName{}, m_firstJobName{}, m_jobCount(0), m_finished(0), m_total(1),
      m_lastResult(0), m_done(false), m_aborted(false), m_failed(false), m_failKind(SER_FAIL_WRITE),
      m_firstActivation(true), m_running(false),
      m_ended(false), m_attachLowered(false), m_mostAttached(0), m_progress(0.0f),
      m_titleLine(new TitleStringAdgC(TITLE_LINE, &m_titleShown)), m_jobLine(new StringAdgC(JOB_LINE, &m_jobShown, nullptr)),
      m_progressBar(new ProgressBarAdgC(PROGRESS_BAR, &m_progress, SER_BAR_FRACTION)),
      m_softkeys(new SoftkeysAdgC(SOFTKEYS)), m_softkeyCommand(CMD_KIND_USER, 0), m_timer(), m_savedJobName{}
{
    m_softkeys->addSoftkey(SOFTKEY_CANCEL, &m_softkeyCommand);
    const short kind = devGetStatusOr(STATUS_DATA_KIND, KIND_MEASUREMENTS);
    // A stored kind outside 0 to 2 falls back to measurements, so a 3 becomes 0 and the later
    // branches see just the three known kinds.
    m_kind = kind >= KIND_MEASUREMENTS && kind <= KIND_BOTH ? kind : static_cast<short>(KIND_MEASUREMENTS);
    m_bothPending = m_kind == KIND_BOTH;
    {
        FormatListC formats(false);
        m_format = formats.getSelectedFormatIndex();
    }
    m_title.loadText(m_kind == KIND_MEASUREMENTS   ? MEASUREMENTS_TEXT
                     : m_kind == KIND_FIXED_POINTS ? FIXED_POINTS_TEXT
                                                   : BOTH_TEXT);
    m_titleShown.assignNarrow(" ");
    m_titleShown.append(m_title);
    if (const FileListC* list = FileListC::existing())
    {
        const char16_t* handOver = list->getDestination();
        std::size_t length = 0;
        while (handOver != nullptr && handOver[length] != u'\0')
            ++length;
        // m_jobName has 17 bytes, so a name of up to 16 characters is taken together with its
        // zero. A longer one is not cut, which could name another job; m_jobName then stays empty.
        if (length > 0 && length < sizeof m_jobName)
            devWCharToAscii(handOver, m_jobName, static_cast<unsigned short>(sizeof m_jobName - 1));
    }
    showJob(m_jobName);
    // The IDEX writer makes each job it writes the current one: the
    // operator's current job is put back at the end.
    devGetSysAscii(VALUE_JOB_NAME, m_savedJobName);
}

// The job name is put back after the exporters are gone, so no writer can change the current job
// afterwards. The attach limit is restored here only if onEndTimer() has not done it already.
DamExpSerStsDlgC::~DamExpSerStsDlgC()
{
    m_timer.stop();
    hide();
    deleteExporters();
    setEveryLineAcknowledged(false);
    setLineAcknowledgement(false);
    if (m_attachLowered)
        FSStorageC::getInstance()->getDatabase().setAttachLimit(ISDatabaseC::MAX_ATTACHED);
    devSetSysAscii(VALUE_JOB_NAME, m_savedJobName);
    delete m_softkeys;
    delete m_progressBar;
    delete m_jobLine;
    delete m_titleLine;
}

bool DamExpSerStsDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_titleLine->isUsable() && m_jobLine->isUsable() &&
           m_progressBar->isUsable() && m_softkeys->isUsable();
}

void DamExpSerStsDlgC::showJob(const char* jobName)
{
    m_jobText.assignNarrow(jobName != nullptr ? jobName : "");
    m_jobShown.assignNarrow(" ");
    m_jobShown.append(m_jobText);
}

// For KIND_BOTH the answer changes during the transfer: true while m_bothPending is set, false
// once runSteps() has cleared it for the fixed points. Exporter choice, content lookup and job
// change all follow it, so the flag must change before the second part is prepared.
bool DamExpSerStsDlgC::sendingMeasurements() const
{
    return m_kind == KIND_MEASUREMENTS || (m_kind == KIND_BOTH && m_bothPending);
}

void DamExpSerStsDlgC::noteAttached()
{
    const int attached = FSStorageC::getInstance()->getDatabase().getAttachedCount();
    if (attached > m_mostAttached)
        m_mostAttached = attached;
}

// ---- life cycle ---------------------------------------------------------------

void DamExpSerStsDlgC::activate()
{
    UserDialogAdgC::activate();
    // The transfer runs inside this method, so a nested activation must neither start it again nor
    // start the end timer early. deactivate() has the same guard, or it would delete the exporter
    // in use.
    if (m_running)
        return;
    devSetStatus(STATUS_TRANSFER_IDLE, 0);
    if (m_firstActivation)
    {
        m_firstActivation = false;
        m_running = true;
        // Comes before the attach limit and the acknowledgement are changed, so a failure has
        // nothing to undo. The timer still starts, and onEndTimer() then shows the box for the
        // kind set in m_failKind.
        if (!takeInterface())
        {
            m_running = false;
            m_failed = true;
            m_timer.start(TIMER_MS);
            return;
        }
        if (m_allJobs)
        {
            // Walking through every job keeps the limit at two attached job files; m_attachLowered
            // records that the normal limit has to be put back.
            FSStorageC::getInstance()->getDatabase().setAttachLimit(ATTACH_LIMIT_ALL_JOBS);
            m_attachLowered = true;
        }
        // Every line of the transfer goes to the cable and waits for the peer's "?".
        if (GsiPrintfOutputHelperC* output = GsiPrintfOutputHelperC::Instance())
            output->SetOutputDevice(GsiPrintfOutputHelperC::OUTPUT_SERIAL);
        setOutputStatus(OUTPUT_STATUS_OK);
        setEveryLineAcknowledged(true);
        discardReceivedLines();
        // Must precede the preparation, which already makes the first step and divides by m_total.
        countRecords();
        GsiCutTallyC::begin();
        if (m_kind == KIND_FIXED_POINTS)
            prepareFixedPoints();
        else
            prepareMeasurements();
        runSteps();
        m_running = false;
    }
    // After onEndTimer() has run, a further activation must not bring up the outcome a second
    // time.
    if (!m_ended)
        m_timer.start(TIMER_MS);
}

void DamExpSerStsDlgC::deactivate()
{
    UserDialogAdgC::deactivate();
    if (m_running)
        return;
    m_timer.stop();
    devSetStatus(STATUS_TRANSFER_IDLE, 1);
    deleteExporters();
    setEveryLineAcknowledged(false);
    setLineAcknowledgement(false);
    // A cancelled transfer tells the peer here, after line acknowledgement is off. Failures were
    // reported when they happened.
    if (m_aborted)
        sendReplyCode(SERIAL_REPLY_REJECTED);
    GsiPrintfOutputHelperC::CleanUp();
}

// Clears the slots as well, so repeated calls from createExporter(), nextJob(), deactivate() and
// the destructor do no harm.
void DamExpSerStsDlgC::deleteExporters()
{
    m_idex.reset();
    delete g_serJobMeas;
    g_serJobMeas = nullptr;
    delete g_serFix;
    g_serFix = nullptr;
}

// ---- the jobs -------------------------------------------------------------------

bool DamExpSerStsDlgC::hasContent(const char* jobName) const
{
    std::string alias;
    int jobId = 0;
    const int contentType = sendingMeasurements() ? FS_CONTENT_MEASUREMENT : FS_CONTENT_FIXPOINT;
    return FSStorageC::getInstance()->getDatabase().lookupJob(jobName, contentType, alias, jobId) ==
           ISDatabaseC::LOOKUP_OK;
}

// Sums the records of the chosen kinds plus one for each job, matching the extra one completeJob()
// adds. Two jobs with 10 and 4 measurements give 10 + 1 + 4 + 1 = 16. It walks with an iterator of
// its own, so the position of m_jobs is untouched.
void DamExpSerStsDlgC::countRecords()
{
    std::int32_t total = 0;
    FSStorageC* storage = FSStorageC::getInstance();
    FSJobIteratorC jobs;
    jobs.setWrapAround(false);
    if (jobs.start(false))
        do
        {
            const char* name = jobs.getJobName();
            // In this do loop, continue goes on to jobs.next(), so a skipped job still advances
            // the iterator.
            if (name == nullptr || (!m_allJobs && std::strcmp(name, m_jobName) != 0))
                continue;
            if (m_kind != KIND_FIXED_POINTS)
            {
                const int n = storage->countItems(name, FS_CONTENT_MEASUREMENT, 0);
                total += n > 0 ? n : 0;
            }
            if (m_kind != KIND_MEASUREMENTS)
            {
                const int n = storage->countItems(name, FS_CONTENT_FIXPOINT, 0);
                total += n > 0 ? n : 0;
            }
            total += 1;
            if (!m_allJobs)
                break;
        } while (jobs.next());
    // Keeps the divisor of the progress above zero when no job was counted.
    m_total = total > 0 ? total : 1;
}

// With a name it looks for that job, whether or not it has content; with null it takes the first
// job that has content of the running part. m_jobs stays on the job found, and nextJob() continues
// from there. Wrap-around is off so that the search ends after the last job.
bool DamExpSerStsDlgC::positionOnJob(const char* jobName)
{
    m_jobs.setWrapAround(false);
    if (!m_jobs.start(false))
        return false;
    m_jobCount = m_jobs.getCount();
    do
    {
        const char* name = m_jobs.getJobName();
        if (name == nullptr)
            continue;
        if (jobName != nullptr ? std::strcmp(name, jobName) == 0 : hasContent(name))
            return true;
    } while (m_jobs.next());
    return false;
}

// Replaces the exporter and shows the new job name. The IDEX writer is only constructed here,
// while a line exporter must also start successfully. firstJob is true for the first job of each
// part, so twice in a transfer of both kinds.
bool DamExpSerStsDlgC::createExporter(const char* jobName, bool firstJob)
{
    deleteExporters();
    std::strncpy(m_jobName, jobName, sizeof m_jobName - 1);
    m_jobName[sizeof m_jobName - 1] = '\0';
    showJob(m_jobName);
    if (m_format == SER_FORMAT_IDEX)
    {
        m_idex = std::make_unique<IdexWriterC>(m_jobName, sendingMeasurements() ? IdexWriterC::KIND_MEASUREMENTS
                                                                                : IdexWriterC::KIND_FIXED_POINTS);
        // The writer starts unacknowledged; this transfer's lines are not.
        setLineAcknowledgement(true);
        return true;
    }
    if (sendingMeasurements())
        g_serJobMeas = new JobMeasC(m_jobName, false, firstJob, false);
    else
    {
        g_serFix = new FixC(m_jobName, false, firstJob);
        g_serFix->prepareExport();
    }
    return startExporter();
}

bool DamExpSerStsDlgC::startExporter()
{
    if (g_serJobMeas != nullptr)
        return g_serJobMeas->startJob() == 1;
    if (g_serFix != nullptr)
        return g_serFix->startJob();
    return m_idex != nullptr;
}

short DamExpSerStsDlgC::stepExporter()
{
    if (g_serJobMeas != nullptr)
        return g_serJobMeas->step();
    if (g_serFix != nullptr)
        return g_serFix->step();
    return JobMeasC::STEP_ERROR;
}

std::int32_t DamExpSerStsDlgC::exporterPosition()
{
    if (m_idex != nullptr)
        return m_idex->getWrittenCount();
    if (g_serJobMeas != nullptr)
        return g_serJobMeas->getRecordsDone();
    if (g_serFix != nullptr)
        return g_serFix->getRecordsDone();
    return 0;
}

bool DamExpSerStsDlgC::exporterAtLast()
{
    if (g_serJobMeas != nullptr)
        return g_serJobMeas->isAtLastRecord();
    if (g_serFix != nullptr)
        return g_serFix->isAtLastRecord();
    return true;
}

// Common start of both parts: finds the first job, creates its exporter and makes one step at
// once. A single job is searched by name, in the second part by the name kept from the first.
void DamExpSerStsDlgC::prepare()
{
    const char* wanted = m_allJobs ? nullptr : (m_firstJobName[0] != '\0' ? m_firstJobName : m_jobName);
    if (!positionOnJob(wanted))
    {
        // No job of this kind (all jobs), or the job is gone: nothing to send.
        if (m_allJobs)
            m_done = true;
        else
            fail();
        return;
    }
    const char* name = m_jobs.getJobName();
    // strncpy fills the rest with zeros and the last byte is still zero from the constructor, so
    // the name is terminated even at 16 characters.
    if (m_firstJobName[0] == '\0')
        std::strncpy(m_firstJobName, name, sizeof m_firstJobName - 1);
    if (!createExporter(name, true))
    {
        fail();
        return;
    }
    if (sendingMeasurements())
        measurementStep();
    else
        fixedPointStep();
}

void DamExpSerStsDlgC::prepareMeasurements()
{
    prepare();
}

void DamExpSerStsDlgC::prepareFixedPoints()
{
    prepare();
}

bool DamExpSerStsDlgC::takeInterface()
{
    // Interface 1 is the cable, 2 WiFi; any other value is shown and used as
    // Bluetooth, the instrument's default.
    const short chosen = devGetStatusOr(STATUS_INTERFACE, 0);
    if (chosen == INTERFACE_CABLE)
    {
        // Else the lines would go to whichever channel spoke last.
        devUseCableChannel();
        return true;
    }
    const bool wifi = chosen == INTERFACE_WIFI;
    if (devGetStatusOr(wifi ? STATUS_WIFI_ON : STATUS_BLUETOOTH_ON, 0) == 1)
        return true;
    // Nothing could arrive: the box says which interface is off.
    m_failKind = wifi ? DamTransferFailDlgC::KIND_WIFI_OFF : DamTransferFailDlgC::KIND_BLUETOOTH_OFF;
    return false;
}

// Sends the rejection itself only while the output status is still good and no IDEX writer is in
// use. Needs the exporter still in place, since m_idex decides.
void DamExpSerStsDlgC::fail()
{
    // The channel rejected the line to the peer already when it failed there.
    if (getOutputStatus() == OUTPUT_STATUS_OK && m_idex == nullptr)
        sendReplyCode(SERIAL_REPLY_REJECTED);
    m_failed = true;
}

// ---- the steps -----------------------------------------------------------------

void DamExpSerStsDlgC::measurementStep()
{
    if (m_format == SER_FORMAT_IDEX)
        idexStep();
    else
        jobStep();
}

void DamExpSerStsDlgC::fixedPointStep()
{
    measurementStep();
}

void DamExpSerStsDlgC::idexStep()
{
    // Taken before the step, so the bar shows what was finished earlier: with 11 finished,
    // position 3 and a total of 28 it stands at 14 / 28 = 0.5.
    m_progress = static_cast<float>(m_finished + exporterPosition()) / static_cast<float>(m_total);
    const short result = m_idex->step();
    if (result == IdexWriterC::STEP_FAILED)
    {
        m_failed = true;
        return;
    }
    if (result != IdexWriterC::STEP_DONE)
        return;
    // A measurement job closes with the end-of-text line; fixed points do not.
    completeJob(sendingMeasurements());
}

void DamExpSerStsDlgC::jobStep()
{
    m_progress = static_cast<float>(m_finished + exporterPosition()) / static_cast<float>(m_total);
    short result = stepExporter();
    // The end of a section is not the end of the job, so the step is repeated, up to three calls
    // in all, until it yields a line, the end or an error.
    if (result == JobMeasC::STEP_FOOTER_NEXT)
    {
        result = stepExporter();
        if (result == JobMeasC::STEP_FOOTER_NEXT)
            result = stepExporter();
    }
    m_lastResult = result;
    if (result == JobMeasC::STEP_LINE)
        return;
    if (result != JobMeasC::STEP_DONE)
    {
        // A failed line, also right after a section's end, fails the transfer.
        fail();
        return;
    }
    completeJob(true);
}

// Closes the finished job and opens the next. A line exporter also makes its first step here; if
// that job is done at once, the loop closes it in turn instead of returning. True means that a job
// is under way, false that the transfer is done or has failed.
bool DamExpSerStsDlgC::completeJob(bool endLine)
{
    for (;;)
    {
        if (endLine)
        {
            serPutEndOfText();
            const short sent = m_idex != nullptr ? writeOutputLineWithStatus() : writeOutputLineResult();
            if (sent != OUTPUT_STATUS_OK)
            {
                m_failed = true;
                return false;
            }
        }
        // The position must be read before the next job is fetched, because that deletes the
        // exporter.
        if (m_idex != nullptr || exporterAtLast())
            m_finished += exporterPosition() + 1;
        m_progress = static_cast<float>(m_finished) / static_cast<float>(m_total);
        // With both kinds a job is completed twice but was counted once as a job, so the quotient
        // can pass 1.
        if (m_progress > 1.0f)
            m_progress = 1.0f;
        ExportStatusRunC::redraw();
        noteAttached();
        const bool another = sendingMeasurements() ? nextMeasurementJob() : nextFixedPointJob();
        if (!another)
            return false;
        // nextJob() also returns true when the new exporter could not start; only m_failed tells
        // the two apart.
        if (m_failed)
            return false;
        if (m_idex != nullptr)
            return true;
        short result = stepExporter();
        if (result == JobMeasC::STEP_FOOTER_NEXT)
            result = stepExporter();
        m_lastResult = result;
        if (result == JobMeasC::STEP_LINE)
            return true;
        if (result != JobMeasC::STEP_DONE)
        {
            fail();
            return false;
        }
        endLine = true;
    }
}

// Moves to the next job with content of the running part. For a single job, or after the last one,
// it deletes the exporter and sets m_done, which runSteps() reads as the end of this part.
bool DamExpSerStsDlgC::nextJob()
{
    if (m_allJobs)
    {
        while (m_jobs.next())
        {
            const char* name = m_jobs.getJobName();
            // A job without content of this part has nothing to send.
            if (name == nullptr || !hasContent(name))
                continue;
            if (!createExporter(name, false))
                fail();
            return true;
        }
    }
    deleteExporters();
    m_done = true;
    return false;
}

bool DamExpSerStsDlgC::nextMeasurementJob()
{
    return nextJob();
}

bool DamExpSerStsDlgC::nextFixedPointJob()
{
    return nextJob();
}

// Each round switches to the second part if it is due, redraws, checks the flags, polls for a
// cancel and makes one step. A cancel therefore takes effect between steps, not in the middle of
// one.
void DamExpSerStsDlgC::runSteps()
{
    for (;;)
    {
        if (m_done && m_bothPending && !m_failed)
        {
            // The fixed points of the same job (or jobs) follow the measurements.
            m_done = false;
            m_bothPending = false;
            // Both names hold at most 16 characters and their zero.
            std::memcpy(m_jobName, m_firstJobName, sizeof m_jobName);
            // Lets prepare() note the first job that has fixed points, which may differ from the
            // first with measurements.
            if (m_allJobs)
                m_firstJobName[0] = '\0';
            prepareFixedPoints();
        }
        ExportStatusRunC::redraw();
        onShown();
        if (m_done && !m_bothPending)
            return;
        if (m_done)
            continue;
        if (m_aborted || m_failed)
            return;
        if (ExportStatusRunC::pollDevice(*this, false) == ExportStatusRunC::POLL_CANCEL)
        {
            m_aborted = true;
            return;
        }
        if (sendingMeasurements())
            measurementStep();
        else
            fixedPointStep();
        noteAttached();
        if (m_progress > 1.0f)
            m_progress = 1.0f;
    }
}

// ---- events and the end ------------------------------------------------------

CommandC* DamExpSerStsDlgC::onEndTimer()
{
    m_timer.stop();
    // Set before the boxes run, so that a late cancel or a further activation no longer changes
    // the outcome.
    m_ended = true;
    if (m_attachLowered)
    {
        FSStorageC::getInstance()->getDatabase().setAttachLimit(ISDatabaseC::MAX_ATTACHED);
        m_attachLowered = false;
    }
    bool close = true;
    if (m_failed || m_aborted)
    {
        // A failure takes precedence over a cancel when both flags are set.
        DamTransferFailDlgC box(m_failed ? m_failKind : SER_FAIL_CANCELLED);
        box.run();
    }
    else
    {
        // Jobs without matching content were counted but never sent, so the bar can still be short
        // of full here.
        m_progress = 1.0f;
        showGsiCutBox();
        DamTransferDoneDlgC box(m_title, 0);
        // A result of 1 closes this dialog through the application; any other result ends the
        // application instead.
        close = box.run() == 1;
    }
    if (close)
    {
        auto* pop = new DlgCmdC();
        pop->setOperation(nullptr, DLG_OP_CLOSE);
        pop->setExecutor(&m_application);
        return pop;
    }
    auto* end = new ApplCmdC();
    end->setOperation(nullptr, APPL_OP_END);
    return end;
}

// Swaps the command for one that does nothing and only raises the flag; runSteps() does the
// stopping.
void DamExpSerStsDlgC::abort(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
    if (!m_ended)
        m_aborted = true;
}

void DamExpSerStsDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const TimerEvtC* timer = TimerEvtC::fromEvent(event);
    // Checks that the timer still runs and that the identifier matches, so a late event of a
    // stopped timer or one of another timer goes to the base class.
    if (timer != nullptr && command == nullptr && !m_ended && m_timer.isRunning() &&
        timer->getTimerId() == m_timer.getId())
    {
        command = onEndTimer();
        return;
    }
    if (const KeyEvtC* key = KeyEvtC::fromEvent(event); key != nullptr && key->getKeyCode() == KEY_ESC)
    {
        abort(command);
        return;
    }
    UserDialogAdgC::handleEvent(event, command);
}

void DamExpSerStsDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == m_softkeys &&
        m_softkeys->getPressedSoftkey() == SOFTKEY_CANCEL)
    {
        abort(command);
        return;
    }
    UserDialogAdgC::filterCommand(command);
}
