/*
 * Exports the data of one job or of all jobs to a USB stick and reports how it ended. The first
 * activation runs the whole export: for each job an exporter fills a scratch file step by step,
 * and the finished scratch file is copied to the target. This loop blocks normal event handling,
 * so after each batch of steps it redraws the screen and polls keys, touch and device messages
 * itself. The loop ends on the done flag or on the first recorded error. A timer started
 * afterwards brings the result box and the command that leaves the dialog.
 */
#include "app/data/manager/DamExpStatusDlgC.h"

#include <cstring>

#include "app/adgets/ProgressBarAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TitleStringAdgC.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamFileInFolderDlgC.h"
#include "app/data/manager/DamGsiCutBox.h"
#include "app/data/manager/DamTransferDoneDlgC.h"
#include "app/data/manager/DamTransferFailDlgC.h"
#include "app/data/manager/UserFormatCheck.h"
#include "app/data/files/FileListC.h"
#include "app/exchange/ascii/AsciiExportC.h"
#include "app/exchange/export/GsiCutTallyC.h"
#include "app/exchange/export/JobMeasC.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/fixpoints/FixC.h"
#include "app/exchange/idex/IdexFileExportC.h"
#include "app/exchange/idex/IdexWriterC.h"
#include "app/exchange/landxml/XMLExportUSBC.h"
#include "app/exchange/userformat/FormatListC.h"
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
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/PageWdgC.h"
#include "app/graphics/SoftkeysWdgC.h"
#include "app/services/InstMemFullDlgC.h"
#include "app/services/NotAvailableBox.h"
#include "app/services/USBNoSpaceDlgC.h"
#include "app/services/USBRemovedDlgC.h"
#include "app/services/USBSpaceFullDlgC.h"
#include "app/services/USBXAccessDlgC.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "devices/GSI/GsiPrintfOutputHelperC.h"

namespace
{
// The two program-wide exporters of GSI and the user formats: at most one
// of each kind is alive, whoever made it.
JobMeasC* g_damExpJobMeas = nullptr;
FixC* g_damExpFix = nullptr;

constexpr int DAMEXP_USB_REMOVED_MESSAGE = 19;
constexpr std::int32_t DAMEXP_BAR_FRACTION = 0;
constexpr TEXT_ID DAMEXP_TRANSFER_NAME = 27067;
// The leading backslash joins the name to the removable memory path. Successive jobs share this
// one file, so it has to be deleted before a job starts to write.
constexpr const char16_t* DAMEXP_TEMPORARY_NAME = u"\\data.tmp";
constexpr const char* DAMEXP_NO_JOB = "---";
// Failure kinds of the failure box.
constexpr std::int32_t DAMEXP_FAIL_WRITE = 0;
constexpr std::int32_t DAMEXP_FAIL_CANCELLED = 1;
constexpr std::int32_t DAMEXP_FAIL_JOB = 2;
constexpr std::int32_t DAMEXP_FAIL_READ = 3;
// Item types the LandXML export writes besides the measurements.
constexpr std::uint8_t DAMEXP_XML_MEAS_TYPES[] = {18, 6, 97, 71, 56};
constexpr std::uint8_t DAMEXP_XML_FIX_TYPES[] = {18, 56};
// Kept apart from the lists above because totalOfJob counts these items double for LandXML, and
// only the unflagged ones.
constexpr std::uint8_t DAMEXP_MEASUREMENT_TYPE = 10;

void damExpCleanUpOutput()
{
    GsiPrintfOutputHelperC::CleanUp();
}

// Turns each byte into one UTF-16 unit; null gives an empty string. The cast through unsigned char
// prevents sign extension: byte 0xE4 becomes 0x00E4, not 0xFFE4.
std::u16string damExpWide(const char* text)
{
    std::u16string out;
    for (const char* c = text; c != nullptr && *c != '\0'; ++c)
        out += static_cast<char16_t>(static_cast<unsigned char>(*c));
    return out;
}

// Counts a job's items of the given types. A negative count becomes 0, so that it cannot reduce
// the total behind the progress bar.
int damExpCount(const char* jobName, int contentType, const std::uint8_t* types, std::size_t typeCount,
                bool unflaggedOnly)
{
    FSItemIteratorC items;
    items.setJobName(jobName);
    items.setContentType(contentType);
    for (std::size_t i = 0; i < typeCount; ++i)
        items.addItemType(types[i]);
    items.setUnflaggedOnly(unflaggedOnly ? 1 : 0);
    const int n = items.count();
    return n > 0 ? n : 0;
}

int damExpNonNegative(int n)
{
    return n > 0 ? n : 0;
}

// A box built, run and destroyed; its answer.
template <class BoxT, class... ArgsT>
int damExpShow(ArgsT... args)
{
    BoxT box(args...);
    return box.run();
}
} // namespace

// Settles here what will be exported, from the device status, the selected format and the existing
// file list. A null extension or base name counts as empty. The adgets get pointers to members of
// this object, so later changes to those members show at the next redraw.
DamExpStatusDlgC::DamExpStatusDlgC(DamApplC& application, bool allJobs, const char16_t* extension,
                                   const char16_t* baseName)
    : UserDialogAdgC(DIALOG_ID), m_application(application), m_allJobs(allJobs),
      m_extension(extension != nullptr ? extension : u""), m_baseName(baseName != nullptr ? baseName : u""),
      m_dataKind(DATA_MEASUREMENTS), m_format(FORMAT_GSI), m_measurementsFirst(false), m_jobName{},
      m_firstJobName{}, m_titleLine(nullptr), m_jobLine(nullptr), m_pathLine(nullptr),
      m_progressBar(nullptr), m_softkeys(nullptr), m_softkeyCommand(CMD_KIND_USER, 0), m_running(EXPORTER_NONE),
      m_overwriteMode(OVERWRITE_THIS), m_errorCode(ERROR_NONE), m_done(false), m_firstActivation(true),
      m_measurementsExported(false), m_fixedPointsExported(false), m_jobOpen(false), m_attachLimitLowered(false), m_exporting(false), m_reported(false),
      m_grandTotal(1), m_exportedCount(0), m_progress(0.0f), m_timer(), m_savedJobName{}, m_savedHzDirection(0)
{
    m_titleLine = new TitleStringAdgC(TITLE_LINE, &m_titleShown);
    m_jobLine = new StringAdgC(JOB_LINE, &m_jobShown, nullptr);
    m_pathLine = new StringAdgC(PATH_LINE, &m_pathShown, nullptr);
    m_progressBar = new ProgressBarAdgC(PROGRESS_BAR, &m_progress, DAMEXP_BAR_FRACTION);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    m_softkeys->addSoftkey(SOFTKEY_STOP, &m_softkeyCommand);

    const short kind = devGetStatusOr(STATUS_DATA_KIND, DATA_MEASUREMENTS);
    // A status outside the known kinds falls back to measurements, so the later choices by kind
    // meet only the three valid values.
    m_dataKind = kind >= DATA_MEASUREMENTS && kind <= DATA_BOTH ? kind : static_cast<short>(DATA_MEASUREMENTS);
    // With both kinds the export runs twice: measurements while this flag is set, then fixed
    // points after finishKind has cleared it.
    m_measurementsFirst = m_dataKind == DATA_BOTH;
    {
        FormatListC formats(false);
        m_format = formats.getSelectedFormatIndex();
    }

    m_title.loadText(TITLE_TEXT);
    FixStringT kindText;
    kindText.loadText(m_dataKind == DATA_MEASUREMENTS   ? MEASUREMENTS_TEXT
                      : m_dataKind == DATA_FIXED_POINTS ? FIXED_POINTS_TEXT
                                                        : BOTH_TEXT);
    m_title.appendChar(' ');
    m_title.append(kindText);

    std::u16string fileName = m_baseName + u"." + m_extension;
    if (fileName.size() > FILE_NAME_LIMIT)
        fileName.resize(FILE_NAME_LIMIT);
    // Without an existing list the folder and the job name stay empty. A single-job export then
    // fails in startExport, because no job matches.
    if (const FileListC* list = FileListC::existing())
    {
        m_targetFolder = list->getPath();
        char name[sizeof m_jobName] = {};
        const char16_t* destination = list->getDestination();
        std::size_t length = 0;
        while (destination != nullptr && destination[length] != u'\0')
            ++length;
        // The name is taken only if it is not empty and leaves room for the terminator. Converting
        // into a local buffer first means that a failed conversion leaves m_jobName empty instead
        // of half written.
        if (length > 0 && length < sizeof name && devWCharToAscii(destination, name, sizeof name - 1))
            std::memcpy(m_jobName, name, sizeof m_jobName);
    }
    m_targetPath = m_targetFolder + u"\\" + fileName;
    m_pathText.assignWide(shortenPathForDisplay(m_targetPath).c_str());
    m_jobText.assignNarrow(m_jobName[0] != '\0' ? m_jobName : DAMEXP_NO_JOB);
    const char16_t* memory = devGetRemovableMemoryPath();
    m_temporaryPath = std::u16string(memory != nullptr ? memory : u"") + DAMEXP_TEMPORARY_NAME;

    m_screenSaverLock.setLocked(true);
    // The job name and the Hz direction are device-wide values. They are saved here and put back
    // by the destructor.
    devGetSysAscii(VALUE_JOB_NAME, m_savedJobName);
    m_savedHzDirection = devGetStatusOr(STATUS_HZ_DIRECTION, 0);
}

DamExpStatusDlgC::~DamExpStatusDlgC()
{
    // The timer stops and the dialog is hidden before anything they use is deleted. The saved job
    // name and Hz direction are written back after the exporters are gone, so these values are the
    // last ones set.
    m_timer.stop();
    hide();
    deleteExporters();
    devSetSysAscii(VALUE_JOB_NAME, m_savedJobName);
    devSetStatus(STATUS_HZ_DIRECTION, m_savedHzDirection);
    m_screenSaverLock.setLocked(false);
    delete m_softkeys;
    delete m_progressBar;
    delete m_pathLine;
    delete m_jobLine;
    delete m_titleLine;
}

bool DamExpStatusDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_titleLine->isUsable() && m_jobLine->isUsable() &&
           m_pathLine->isUsable() && m_progressBar->isUsable() && m_softkeys->isUsable();
}

// ---- shared helpers -------------------------------------------------------------

std::int32_t DamExpStatusDlgC::showTransferError(std::int32_t errorCode)
{
    // Shows the box for the error. The result is 1 only when the box for full instrument memory is
    // answered with 1; the other cases give 0.
    switch (errorCode)
    {
    case ERROR_CANCELLED:
    case ERROR_STOPPED:
        damExpShow<DamTransferFailDlgC>(DAMEXP_FAIL_CANCELLED);
        return 0;
    case ERROR_WRITE:
    {
        GsiPrintfOutputHelperC* output = GsiPrintfOutputHelperC::Instance();
        // Starts at 1 so that a query that fails without setting the value cannot look like a full
        // stick. Full means that the query succeeded and reported 0 free bytes.
        unsigned long bytes = 1;
        const bool full = devGetFreeUsbStickStorage(bytes) == 0 && bytes == 0;
        // A write error can have several causes, so the order of the tests matters. A missing
        // stick comes first, because the tests on free space say nothing without one. The general
        // failure box is left for when no cause is found.
        if (devHasExtMemFolder() != 0)
            damExpShow<USBRemovedDlgC>();
        else if (output != nullptr && output->IsFileOpen() && full)
            damExpShow<USBSpaceFullDlgC>();
        else if (output != nullptr && output->IsFileOpen())
            damExpShow<USBNoSpaceDlgC>();
        else if (full && devGetStatusOr(FormatListC::STATUS_SELECTED, 0) == FORMAT_LANDXML)
            damExpShow<USBSpaceFullDlgC>();
        else
            damExpShow<DamTransferFailDlgC>(DAMEXP_FAIL_WRITE);
        return 0;
    }
    case ERROR_NO_ACCESS:
        damExpShow<USBXAccessDlgC>();
        return 0;
    case ERROR_JOB_START:
    {
        // A user format that cannot be read stops the job's start: the
        // format file is named, not the job.
        const std::int32_t selected = devGetStatusOr(FormatListC::STATUS_SELECTED, 0);
        if (selected >= FormatListC::FIRST_USER_POSITION && !FormatListC::isUserFormatLoaded())
        {
            const userformatcheck::FaultT fault = userformatcheck::check(selected);
            if (fault != userformatcheck::FAULT_NONE)
            {
                userformatcheck::showRefusedBox(userformatcheck::fileName(selected), fault);
                return 0;
            }
        }
        damExpShow<DamTransferFailDlgC>(DAMEXP_FAIL_JOB);
        return 0;
    }
    case ERROR_INSTRUMENT_FULL:
        return damExpShow<InstMemFullDlgC>() == 1 ? 1 : 0;
    case ERROR_NO_SPACE:
        damExpShow<USBNoSpaceDlgC>();
        return 0;
    case ERROR_READ:
        damExpShow<DamTransferFailDlgC>(DAMEXP_FAIL_READ);
        return 0;
    case ERROR_STICK_FULL:
        damExpShow<USBSpaceFullDlgC>();
        return 0;
    case ERROR_STICK_MISSING:
        damExpShow<USBRemovedDlgC>();
        return 0;
    case ERROR_UNEXPECTED_STEP:
        damExpShow<DamTransferFailDlgC>(DAMEXP_FAIL_WRITE);
        return 0;
    default:
        return 0;
    }
}

// Drops whole folders from the left, after the first backslash, until the text fits. With a limit
// of 20, D:\Data\Jobs\Job1.gsi (21 characters) becomes ...\Jobs\Job1.gsi (17 characters).
std::u16string DamExpStatusDlgC::shortenPathForDisplay(const std::u16string& path)
{
    std::u16string text = path;
    std::size_t k = text.find(u'\\');
    while (text.size() > SHOWN_PATH_LIMIT)
    {
        // From the second round on the search starts at index 4, behind the dots and their
        // backslash. At least four characters then go for the three dots added, so the text
        // shrinks each round and the loop ends.
        const std::size_t from = k == std::u16string::npos ? 0 : k + 1;
        const std::size_t j = text.find(u'\\', from);
        // No folder is left to drop. The end of the name is kept behind the dots, which gives
        // exactly SHOWN_PATH_LIMIT characters.
        if (j == std::u16string::npos)
        {
            text = u"..." + text.substr(text.size() - (SHOWN_PATH_LIMIT - 3));
            break;
        }
        text = u"..." + text.substr(j);
        // The backslash now stands right after the dots.
        k = 3;
    }
    return text;
}

// Makes a job name usable as a single file name inside the target folder. Separators, colons and
// control characters become underscores, and so does each pair of dots: A/B..C gives A_B__C. An
// empty or null name gives one underscore.
std::string DamExpStatusDlgC::fileNameOfJob(const char* jobName)
{
    std::string name = jobName != nullptr ? jobName : "";
    for (char& c : name)
        if (c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '_';
    for (std::size_t at = name.find(".."); at != std::string::npos; at = name.find("..", at))
        name.replace(at, 2, "__");
    if (name.empty())
        name = "_";
    return name;
}

// ---- life cycle -----------------------------------------------------------------

void DamExpStatusDlgC::activate()
{
    UserDialogAdgC::activate();
    // A box shown over this dialog activates it again when it closes: while
    // the export runs, it goes on where it stood.
    if (m_exporting)
        return;
    // Marks the transfer as busy; deactivate sets it back to 1 when the dialog is really left.
    devSetStatus(STATUS_TRANSFER_IDLE, 0);
    m_titleShown.assignNarrow(" ");
    m_titleShown.append(m_title);
    m_pathShown.assignNarrow(" ");
    m_pathShown.append(m_pathText);
    m_jobShown.assignNarrow(" ");
    m_jobShown.append(m_jobText);
    if (m_firstActivation)
    {
        m_firstActivation = false;
        // The whole export runs inside this call. The flag makes activate and deactivate leave the
        // export alone when a question box opens and closes over the dialog.
        m_exporting = true;
        runExport();
        m_exporting = false;
    }
    // The outcome is not reported from here because activate cannot return a command. The timer
    // event reaches handleEvent, which can.
    if (!m_reported)
        m_timer.start(TIMER_MS);
}

void DamExpStatusDlgC::deactivate()
{
    UserDialogAdgC::deactivate();
    // A box over a running export also deactivates this dialog. Going on would delete the scratch
    // file and the exporters that the export still needs.
    if (m_exporting)
        return;
    m_timer.stop();
    devDeleteFile(m_temporaryPath.c_str(), true);
    devSetStatus(STATUS_TRANSFER_IDLE, 1);
    deleteExporters();
}

void DamExpStatusDlgC::deleteExporters()
{
    m_idex.reset();
    m_landXml.reset();
    m_ascii.reset();
    delete g_damExpJobMeas;
    g_damExpJobMeas = nullptr;
    delete g_damExpFix;
    g_damExpFix = nullptr;
    // Has to be reset together with the exporters, because stepExporter and progressCount use the
    // exporter named here without a null check.
    m_running = EXPORTER_NONE;
}

// ---- the export ------------------------------------------------------------------

bool DamExpStatusDlgC::exportingMeasurements() const
{
    return m_dataKind == DATA_MEASUREMENTS || (m_dataKind == DATA_BOTH && m_measurementsFirst);
}

void DamExpStatusDlgC::setError(std::int32_t code)
{
    // The first error is kept, so the box names the cause and not a failure that followed from it.
    // A write error recorded before the stick's removal is noticed stays a write error;
    // showTransferError looks for the stick again in that case.
    if (m_errorCode == ERROR_NONE)
        m_errorCode = code;
}

void DamExpStatusDlgC::runExport()
{
    if (devHasExtMemFolder() != 0)
    {
        setError(ERROR_STICK_MISSING);
        return;
    }
    unsigned long bytes = 1;
    // A full stick is refused before any target is touched. If the query itself fails, the export
    // goes on and a real shortage shows up as a write error.
    if (devGetFreeUsbStickStorage(bytes) == 0 && bytes == 0)
    {
        setError(ERROR_STICK_FULL);
        return;
    }
    if (m_allJobs)
    {
        // The limit is changed only for an export of all jobs. The flag tells reportOutcome to set
        // it back to the maximum.
        FSStorageC::getInstance()->getDatabase().setAttachLimit(ATTACH_LIMIT_ALL_JOBS);
        m_attachLimitLowered = true;
    }
    // Has to come before startExport, which already takes the first step and divides by this
    // total.
    computeGrandTotal();
    startExport();
    for (;;)
    {
        // The result of startExport is not used; what happened is read from m_errorCode and
        // m_done. The error is tested first, so a failed export never goes on to the second kind.
        if (m_errorCode != ERROR_NONE)
            break;
        if (m_done)
        {
            if (m_dataKind == DATA_BOTH && m_measurementsFirst)
            {
                finishKind();
                // Goes back to the tests, because starting the second kind may already have failed
                // or finished.
                continue;
            }
            break;
        }
        runBatches();
    }
}

void DamExpStatusDlgC::finishKind()
{
    // The flag has to change first: the file prefix, the content check and the choice of exporter
    // in startExport all depend on it. The exported count and the grand total are left alone, so
    // the bar goes on from where the first kind ended.
    m_measurementsFirst = false;
    m_done = false;
    deleteExporters();
    showJobName(m_firstJobName[0] != '\0' ? m_firstJobName : m_jobName);
    startExport();
}

std::int32_t DamExpStatusDlgC::totalOfJob(const char* jobName) const
{
    const std::string name = jobName;
    std::int32_t total = 0;
    const bool measurements = m_dataKind != DATA_FIXED_POINTS;
    const bool fixedPoints = m_dataKind != DATA_MEASUREMENTS;
    // The total has to use the same units as the exporter's own progress count. For LandXML, 10
    // unflagged measurements and 4 items of the other listed types give 2 * 10 + 4 = 24.
    if (m_format == FORMAT_LANDXML)
    {
        if (measurements)
            total += 2 * damExpCount(jobName, FS_CONTENT_MEASUREMENT, &DAMEXP_MEASUREMENT_TYPE, 1, true) +
                     damExpCount(jobName, FS_CONTENT_MEASUREMENT, DAMEXP_XML_MEAS_TYPES,
                                 sizeof DAMEXP_XML_MEAS_TYPES, false);
        if (fixedPoints)
            total += damExpCount(jobName, FS_CONTENT_FIXPOINT, DAMEXP_XML_FIX_TYPES, sizeof DAMEXP_XML_FIX_TYPES,
                                 false);
        return total;
    }
    FSStorageC* storage = FSStorageC::getInstance();
    if (measurements)
        total += damExpNonNegative(storage->countItems(name, FS_CONTENT_MEASUREMENT, 0));
    if (fixedPoints)
        total += damExpNonNegative(storage->countItems(name, FS_CONTENT_FIXPOINT, 0));
    return total;
}

void DamExpStatusDlgC::computeGrandTotal()
{
    std::int32_t total = 0;
    if (m_allJobs)
    {
        FSJobIteratorC jobs;
        // Without wrap-around next() fails after the last job, which is what ends the loop below.
        jobs.setWrapAround(false);
        if (jobs.start(false))
            do
            {
                if (const char* name = jobs.getJobName())
                    total += totalOfJob(name);
            } while (jobs.next());
    }
    else if (m_jobName[0] != '\0')
    {
        total = totalOfJob(m_jobName);
    }
    // The extra 1 keeps the divisor above zero when there is nothing to export. It also matches
    // the 1 that completeJob adds for a finished job.
    m_grandTotal = total + 1;
}

// Tells whether the job has data of the kind now being exported. A lookup result other than OK
// counts as no content, so such a job is passed over when all jobs are exported.
bool DamExpStatusDlgC::hasContent(const char* jobName) const
{
    std::string alias;
    int jobId = 0;
    const int contentType = exportingMeasurements() ? FS_CONTENT_MEASUREMENT : FS_CONTENT_FIXPOINT;
    return FSStorageC::getInstance()->getDatabase().lookupJob(jobName, contentType, alias, jobId) ==
           ISDatabaseC::LOOKUP_OK;
}

// Sets the target path and asks before replacing an existing file. False means either skipped or
// cancelled; only a cancel also sets an error, and callers use that to tell them apart. With both
// kinds and all jobs, the measurements of job A/B with extension gsi go to M_A_B.gsi.
bool DamExpStatusDlgC::prepareTarget(const char* jobName)
{
    std::u16string name;
    // The prefix keeps the two kinds of one job from writing to the same file.
    if (m_dataKind == DATA_BOTH)
        name = m_measurementsFirst ? u"M_" : u"F_";
    if (m_allJobs)
    {
        name += damExpWide(fileNameOfJob(jobName).c_str()) + u"." + m_extension;
    }
    else
    {
        std::u16string file = m_baseName + u"." + m_extension;
        if (file.size() > FILE_NAME_LIMIT)
            file.resize(FILE_NAME_LIMIT);
        name += file;
    }
    m_targetPath = m_targetFolder + u"\\" + name;
    if (m_overwriteMode == OVERWRITE_ALL || devFileExist(m_targetFolder.c_str(), name.c_str()) != 0)
        return true;
    FixStringT shown;
    shown.assignWide(name.c_str());
    {
        DamFileInFolderDlgC question(shown);
        // The answer is kept for the files that follow, but only OVERWRITE_ALL stops further
        // questions. After OVERWRITE_THIS or OVERWRITE_SKIP the next existing file is asked about
        // again.
        m_overwriteMode = question.run();
    }
    if (m_overwriteMode == OVERWRITE_CANCEL)
    {
        setError(ERROR_CANCELLED);
        return false;
    }
    return m_overwriteMode != OVERWRITE_SKIP;
}

bool DamExpStatusDlgC::moveToNextJob()
{
    while (m_jobs.next())
    {
        const char* name = m_jobs.getJobName();
        // A name that has only the other kind of content has nothing to
        // write for this kind.
        if (name != nullptr && hasContent(name))
            return true;
    }
    return false;
}

bool DamExpStatusDlgC::startExport()
{
    GsiCutTallyC::begin();
    devDeleteFile(m_temporaryPath.c_str(), true);
    m_jobs.setWrapAround(false);
    const bool any = m_jobs.start(false);
    const char* name = nullptr;
    if (m_allJobs)
    {
        // The first job needs its own check, because moveToNextJob starts by stepping past the
        // current one.
        bool standing = any && m_jobs.getJobName() != nullptr && hasContent(m_jobs.getJobName());
        if (any && !standing)
            standing = moveToNextJob();
        for (;;)
        {
            if (!standing)
            {
                // No job is left for this kind, which is not an error by itself. If no job of
                // either kind was opened, reportOutcome turns this into a stop.
                m_done = true;
                return false;
            }
            name = m_jobs.getJobName();
            if (prepareTarget(name))
                break;
            // A cancelled question ends the search; a skipped file only moves it on to the next
            // job.
            if (m_errorCode != ERROR_NONE)
                return false;
            standing = moveToNextJob();
        }
    }
    else
    {
        bool found = false;
        if (any)
            do
            {
                // The iterator has no direct access by name here, so the list is walked until it
                // stands on the selected job.
                const char* current = m_jobs.getJobName();
                found = current != nullptr && std::strcmp(current, m_jobName) == 0;
            } while (!found && m_jobs.next());
        // The selected job is gone from the registry (deleted meanwhile):
        // nothing is written.
        if (!found || !hasContent(m_jobName))
        {
            setError(ERROR_JOB_START);
            return false;
        }
        name = m_jobs.getJobName();
        if (!prepareTarget(name))
        {
            // The only target was skipped, so this kind is finished without an error.
            if (m_errorCode == ERROR_NONE)
                m_done = true;
            return false;
        }
    }
    // Kept so that finishKind can show this name when the second kind starts. The array is zeroed
    // in the constructor and strncpy leaves its last byte alone, so the text stays terminated.
    if (m_firstJobName[0] == '\0')
        std::strncpy(m_firstJobName, name, sizeof m_firstJobName - 1);
    openJob(name);
    return m_errorCode == ERROR_NONE;
}

void DamExpStatusDlgC::createExporter(const char* jobName)
{
    const bool measurements = exportingMeasurements();
    const std::u16string job = damExpWide(jobName);
    switch (m_format)
    {
    case FORMAT_IDEX:
        // The old exporter is destroyed before the new one is built. Assignment alone would build
        // the new one first, and both would exist at once on the same scratch file.
        m_idex.reset();
        m_idex = std::make_unique<IdexFileExportC>(m_temporaryPath.c_str(), job.c_str(),
                                                   measurements ? IdexWriterC::KIND_MEASUREMENTS
                                                                : IdexWriterC::KIND_FIXED_POINTS);
        m_running = EXPORTER_IDEX;
        return;
    case FORMAT_LANDXML:
        m_landXml.reset();
        m_landXml = std::make_unique<XMLExportUSBC>(m_temporaryPath.c_str(), job.c_str(), !measurements);
        m_running = EXPORTER_LANDXML;
        return;
    case FORMAT_ASCII:
        m_ascii.reset();
        m_ascii = std::make_unique<ACI::AsciiExportC>(m_temporaryPath.c_str(), job.c_str(), !measurements);
        m_running = EXPORTER_ASCII;
        return;
    default:
        break;
    }
    // The remaining formats, GSI and the user formats, use a separate exporter for each kind.
    // These write through the shared output helper, which openJob points at the scratch file.
    if (measurements)
    {
        delete g_damExpJobMeas;
        // Cleared before the new exporter is built, so that a constructor that throws leaves no
        // pointer to the deleted one.
        g_damExpJobMeas = nullptr;
        g_damExpJobMeas = new JobMeasC(jobName, false, true, false);
        m_running = EXPORTER_MEASUREMENTS;
    }
    else
    {
        delete g_damExpFix;
        g_damExpFix = nullptr;
        g_damExpFix = new FixC(jobName, false, true);
        g_damExpFix->prepareExport();
        m_running = EXPORTER_FIXED_POINTS;
    }
}

void DamExpStatusDlgC::openJob(const char* jobName)
{
    // These flags record which kinds were opened. reportOutcome uses them to name what was
    // exported and to notice that nothing was.
    if (exportingMeasurements())
        m_measurementsExported = true;
    else
        m_fixedPointsExported = true;
    // Nothing of an earlier job may stay in the scratch file.
    devDeleteFile(m_temporaryPath.c_str(), true);
    createExporter(jobName);
    // The target itself is left alone until the whole job can replace it.
    if (GsiPrintfOutputHelperC* output = GsiPrintfOutputHelperC::Instance())
    {
        output->SetOutputDevice(GsiPrintfOutputHelperC::OUTPUT_FILE);
        output->SetFileName(m_temporaryPath.c_str());
    }
    setOutputStatus(OUTPUT_STATUS_OK);
    m_jobOpen = true;
    // Only the two line exporters have a separate start call; the other three are ready once
    // built.
    if ((m_running == EXPORTER_MEASUREMENTS || m_running == EXPORTER_FIXED_POINTS) && !startJobExporter())
    {
        sendReplyCode(1);
        setError(ERROR_JOB_START);
        return;
    }
    showJobName(jobName);
    // The first step is taken at once. If it already finishes the job, completeJob opens the next
    // job from inside this call.
    step();
}

bool DamExpStatusDlgC::startJobExporter()
{
    if (m_running == EXPORTER_MEASUREMENTS && g_damExpJobMeas != nullptr)
        return g_damExpJobMeas->startJob() == 1;
    if (m_running == EXPORTER_FIXED_POINTS && g_damExpFix != nullptr)
        return g_damExpFix->startJob();
    return false;
}

// Takes one step of the running exporter. The meaning of the result depends on the exporter, so
// step() has to read it by m_running.
short DamExpStatusDlgC::stepExporter()
{
    switch (m_running)
    {
    case EXPORTER_IDEX:
        return m_idex->outputStep();
    case EXPORTER_LANDXML:
        return m_landXml->outputStep();
    case EXPORTER_ASCII:
        return m_ascii->writeNextLine();
    case EXPORTER_MEASUREMENTS:
        return g_damExpJobMeas->step();
    case EXPORTER_FIXED_POINTS:
        return g_damExpFix->step();
    default:
        return 0;
    }
}

// Counts only the current job; the finished jobs are in m_exportedCount.
std::int32_t DamExpStatusDlgC::progressCount()
{
    switch (m_running)
    {
    case EXPORTER_IDEX:
        return m_idex->getWrittenCount();
    case EXPORTER_LANDXML:
        return m_landXml->getRecordsDone();
    case EXPORTER_ASCII:
        return m_ascii->getRecordsDone();
    case EXPORTER_MEASUREMENTS:
        return g_damExpJobMeas->getRecordsDone();
    case EXPORTER_FIXED_POINTS:
        return g_damExpFix->getRecordsDone();
    default:
        return 0;
    }
}

void DamExpStatusDlgC::showJobName(const char* jobName)
{
    m_jobText.assignNarrow("");
    if (m_dataKind == DATA_BOTH)
        m_jobText.appendNarrow(m_measurementsFirst ? "M_" : "F_");
    m_jobText.appendNarrow(jobName != nullptr && jobName[0] != '\0' ? jobName : DAMEXP_NO_JOB);
    m_jobShown.assignNarrow(" ");
    m_jobShown.append(m_jobText);
}

void DamExpStatusDlgC::runBatches()
{
    // The batch ends early on an error or when the export is done, so that no step is taken on an
    // exporter that has finished.
    for (int i = 0; i < STEPS_PER_BATCH && !m_done && m_errorCode == ERROR_NONE; ++i)
        step();
    if (m_progress > 1.0f)
        m_progress = 1.0f;
    redraw();
    onBatchShown();
    // Polling comes after the redraw, because the touch test uses the softkey bar as the redraw
    // laid it out.
    pollDevice();
}

void DamExpStatusDlgC::step()
{
    // Taken before the step, while the exporter is surely still that of the current job. With 40
    // finished, 10 done in this job and a grand total of 101, the bar stands at 50 / 101, about
    // 0.5.
    m_progress = static_cast<float>(progressCount() + m_exportedCount) / static_cast<float>(m_grandTotal);
    if (m_progress > 1.0f)
        m_progress = 1.0f;
    const short result = stepExporter();
    // After completeJob the exporter may already belong to the next job, so the branches below
    // return without using it or the old result again.
    switch (m_running)
    {
    case EXPORTER_LANDXML:
    case EXPORTER_ASCII:
        if (result == XMLExportC::STEP_LOAD_FAILED)
            setError(ERROR_WRITE);
        else if (result == XMLExportC::STEP_DONE)
            completeJob();
        return;
    case EXPORTER_IDEX:
        if (result == IdexWriterC::STEP_FAILED)
            setError(ERROR_WRITE);
        else if (result == IdexWriterC::STEP_DONE)
            completeJob();
        return;
    case EXPORTER_MEASUREMENTS:
    case EXPORTER_FIXED_POINTS:
        switch (result)
        {
        case JobMeasC::STEP_LINE:
            return;
        case JobMeasC::STEP_FOOTER_NEXT:
        {
            // The end of a section may be the end of the job, and only one more step can tell. A
            // line means that another section has begun; a result that is neither a line nor an
            // error completes the job.
            const short next = stepExporter();
            // A failed write is one, also right after a section's end.
            if (next == JobMeasC::STEP_ERROR)
                setError(ERROR_WRITE);
            else if (next != JobMeasC::STEP_LINE)
                completeJob();
            return;
        }
        case JobMeasC::STEP_DONE:
            completeJob();
            return;
        case JobMeasC::STEP_ERROR:
            setError(ERROR_WRITE);
            return;
        default:
            setError(ERROR_UNEXPECTED_STEP);
            return;
        }
    default:
        return;
    }
}

bool DamExpStatusDlgC::closeOutputFile()
{
    GsiPrintfOutputHelperC* output = GsiPrintfOutputHelperC::Instance();
    if (output == nullptr)
        return false;
    if (output->IsFileOpen())
        return output->CloseFile();
    // A job that wrote nothing still gets its (empty) file.
    long size = 0;
    // A result other than 0 is taken as no file. One is then opened and closed empty, because the
    // copy in completeJob would otherwise have no source and report a write error.
    if (devFileSize(m_temporaryPath.c_str(), &size) != 0)
    {
        output->SetFileName(m_temporaryPath.c_str());
        return output->OpenFile() && output->CloseFile();
    }
    return true;
}

void DamExpStatusDlgC::completeJob()
{
    const bool lineExporter = m_running == EXPORTER_MEASUREMENTS || m_running == EXPORTER_FIXED_POINTS;
    const bool atLast = m_running == EXPORTER_MEASUREMENTS   ? g_damExpJobMeas->isAtLastRecord()
                        : m_running == EXPORTER_FIXED_POINTS ? g_damExpFix->isAtLastRecord()
                                                             : true;
    // A line exporter's count is added only if it stands at its last record. One job of 50 records
    // has a grand total of 51 and adds 50 + 1, which fills the bar. Three jobs of 10 add 33
    // against a total of 31, which is why the value is capped below.
    if (!lineExporter || atLast)
        m_exportedCount += progressCount() + 1;
    m_progress = static_cast<float>(m_exportedCount) / static_cast<float>(m_grandTotal);
    if (m_progress > 1.0f)
        m_progress = 1.0f;
    redraw();
    // A close that cannot write the rest is a write failure like any other.
    if (!closeOutputFile())
    {
        setError(ERROR_WRITE);
        return;
    }
    // The copy comes only after a successful close, when the scratch file is complete. A job that
    // fails earlier therefore leaves an existing target as it was.
    if (devCopyFile(m_temporaryPath.c_str(), m_targetPath.c_str(), true) != 0)
    {
        setError(ERROR_WRITE);
        return;
    }
    m_jobOpen = false;
    if (m_allJobs)
    {
        // Looks for the next job whose target may be written. openJob starts it and the export
        // goes on; the done flag is set only when the list runs out.
        while (moveToNextJob())
        {
            const char* name = m_jobs.getJobName();
            if (prepareTarget(name))
            {
                openJob(name);
                return;
            }
            if (m_errorCode != ERROR_NONE)
                return;
        }
    }
    m_done = true;
    damExpCleanUpOutput();
}

void DamExpStatusDlgC::redraw()
{
    if (auto* main = dynamic_cast<QuillC*>(QuillIC::instance()))
        main->refreshDisplay();
}

void DamExpStatusDlgC::pollDevice()
{
    int message = 0;
    // A result of 0 means that a message was there. The removal of the stick is handled here
    // because the event loop cannot run during the export.
    if (devGetMirtMsg(message) == 0)
    {
        if (message == DAMEXP_USB_REMOVED_MESSAGE)
            setError(ERROR_STICK_MISSING);
        else if (EventQueueIC* queue = EventQueueIC::instance())
            // Every other message is the event loop's, as if never looked at.
            queue->push(new MirtEvtC(message, 0));
    }
    // The constructor adds stop as the first softkey, so KEY_SOFT1 is taken as a stop both here
    // and in the touch test.
    std::int32_t key = KEY_NO_FUNCTION;
    char16_t character = 0;
    if (devGetKey(0, key, character) == 0 && key == KEY_SOFT1)
        setError(ERROR_STOPPED);
    DevPointT point{0, 0};
    if (devGetTouch(0, point) == 0)
    {
        // The bar of the shown page, laid out by the last redraw.
        const SoftkeysWdgC* bar = nullptr;
        // The bar is searched for on the current page each time. If there is no widget, page or
        // bar, the touch is ignored.
        auto* tree = dynamic_cast<DialogWdgC*>(getWidget());
        PageWdgC* page = tree != nullptr ? tree->getCurrentPage() : nullptr;
        for (int i = 0; page != nullptr && i < page->getChildCount() && bar == nullptr; ++i)
            bar = dynamic_cast<const SoftkeysWdgC*>(page->getChild(i));
        if (bar != nullptr && bar->getKeyAtPoint(PointT(point.x, point.y)) == KEY_SOFT1)
            setError(ERROR_STOPPED);
    }
}

// ---- events and the outcome -------------------------------------------------

void DamExpStatusDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const TimerEvtC* timer = TimerEvtC::fromEvent(event);
    if (timer != nullptr && command == nullptr && m_timer.isRunning() && timer->getTimerId() == m_timer.getId())
    {
        m_timer.stop();
        if (m_reported)
        {
            command = new NopCmdC();
            return;
        }
        // Set before the boxes are shown. When one closes, activate runs again and would otherwise
        // restart the timer, and the outcome would be reported twice.
        m_reported = true;
        command = reportOutcome();
        return;
    }
    // Esc counts as a stop until the outcome is reported. After that it goes to the base class
    // like other keys.
    if (const KeyEvtC* key = KeyEvtC::fromEvent(event); key != nullptr && key->getKeyCode() == KEY_ESC && !m_reported)
    {
        setError(ERROR_STOPPED);
        command = new NopCmdC();
        return;
    }
    UserDialogAdgC::handleEvent(event, command);
}

void DamExpStatusDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == m_softkeys &&
        m_softkeys->getPressedSoftkey() == SOFTKEY_STOP)
    {
        setError(ERROR_STOPPED);
        // The command is replaced, so the old one has to be deleted here. The empty command marks
        // the press as handled.
        delete command;
        command = new NopCmdC();
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

CommandC* DamExpStatusDlgC::reportOutcome()
{
    if (m_attachLimitLowered)
    {
        FSStorageC::getInstance()->getDatabase().setAttachLimit(ISDatabaseC::MAX_ATTACHED);
        m_attachLimitLowered = false;
    }
    // Nothing was opened for either kind, for example because no job had content or all files were
    // skipped. An earlier error is kept, as setError does not replace it.
    if (!m_measurementsExported && !m_fixedPointsExported)
        setError(ERROR_STOPPED);
    bool again = true;
    if (m_errorCode != ERROR_NONE)
    {
        // The box comes before the file is deleted, because the choice of box depends on whether
        // the output file is still open. The helper was given only the scratch file's name, so
        // targets already copied for earlier jobs stay.
        showTransferError(m_errorCode);
        if (GsiPrintfOutputHelperC* output = GsiPrintfOutputHelperC::Instance())
            output->DeleteCurrFile();
        damExpCleanUpOutput();
    }
    else
    {
        damExpCleanUpOutput();
        FixStringT name;
        TEXT_ID text = 0;
        if (m_dataKind == DATA_MEASUREMENTS && m_measurementsExported)
            text = MEASUREMENTS_TEXT;
        else if (m_dataKind == DATA_FIXED_POINTS && m_fixedPointsExported)
            text = FIXED_POINTS_TEXT;
        else if (m_dataKind == DATA_BOTH)
            text = m_measurementsExported && m_fixedPointsExported ? BOTH_TEXT
                   : m_fixedPointsExported                         ? FIXED_POINTS_TEXT
                   : m_measurementsExported                        ? MEASUREMENTS_TEXT
                                                                   : 0;
        if (text != 0)
            name.loadText(text);
        else
            name.assignNarrow(DAMEXP_NO_JOB);
        // Before the done box, whose answer leads on: what GSI8 cut.
        showGsiCutBox();
        DamTransferDoneDlgC box(name, 0);
        // Only the answer 1 leads back to the export dialog. After an error the flag keeps its
        // initial true, so the user returns there as well.
        again = box.run() == 1;
    }
    if (again)
    {
        DataManagerDialogsIC* dialogs = DataManagerDialogsIC::instance();
        DialogAdgC* exportDialog = dialogs != nullptr ? dialogs->createExportDialog(m_application, 0) : nullptr;
        if (exportDialog != nullptr)
        {
            auto* replace = new DlgCmdC();
            replace->setOperation(exportDialog, DLG_OP_REPLACE);
            replace->setExecutor(&m_application);
            return replace;
        }
        // The export dialog is not built in: the data manager ends rather
        // than leave a finished status dialog standing.
        showNotAvailableBox(DAMEXP_TRANSFER_NAME);
    }
    else
    {
        devSetExpInternal(false);
    }
    // Reached when the user does not want another export, or when no export dialog could be
    // created.
    auto* end = new ApplCmdC();
    end->setOperation(nullptr, APPL_OP_END);
    return end;
}
