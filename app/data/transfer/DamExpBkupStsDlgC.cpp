/*
 * Backs up job databases, the configuration set, formats, language files and the configuration and
 * calibration data to a folder on the removable memory. activate closes the job storage and lists
 * the first files; after that stepOnce works through the stages in m_stage, copying at most one
 * listed file per call. Failures are not returned but set as an end state in m_run, which keeps
 * the stage from advancing. onEndTimer sees that state or the done mark, reopens the storage and
 * chooses how the dialog ends.
 */
#include "app/data/transfer/DamExpBkupStsDlgC.h"

#include <cstdio>

#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamExpStatusDlgC.h"
#include "app/data/transfer/DamSaveJobDlgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/JobStorageIC.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/storage/FSStorageC.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "platform/FindFileC.h"

namespace
{
// Each part brings its own leading backslash, so paths are joined by plain concatenation.
const char16_t* const BKUP_FOLDER = u"\\Backup";
const char16_t* const BKUP_DB_FOLDER = u"\\DB";
const char16_t* const BKUP_TEMP_FILE = u"\\data.tmp";
const char16_t* const BKUP_JOB_PATTERN = u"\\job-*-??.db";
const char16_t* const BKUP_FORMAT_PATTERN = u"\\*.FRT";
const char16_t* const BKUP_LANGUAGE_PATTERN = u"\\*.lay";
// The progress at the end of each stage.
const float BKUP_PROGRESS[] = {0.2f, 0.4f, 0.6f, 0.8f, 0.95f, 1.0f};

std::u16string bkupPath(const char16_t* path)
{
    return path != nullptr ? std::u16string(path) : std::u16string();
}

// The names of a folder's plain files matching a pattern: no folder, no link.
std::vector<std::u16string> bkupFiles(const std::u16string& folder, const char16_t* pattern)
{
    // The list is complete before the first copy starts, so copying cannot disturb the search. Any
    // result other than Ok ends it, and a folder without a match gives an empty list.
    std::vector<std::u16string> names;
    plat::FindFileC find;
    plat::FindDataT found;
    for (plat::Rc rc = find.findFirst(folder + pattern, found); rc == plat::Rc::Ok; rc = find.findNext(found))
        if ((found.attributes & (plat::FA_DIRECTORY | plat::FA_REPARSE_POINT)) == 0)
            names.push_back(found.name);
    return names;
}

std::uint64_t bkupFolderBytes(const std::u16string& folder, const char16_t* pattern)
{
    std::uint64_t total = 0;
    for (const std::u16string& name : bkupFiles(folder, pattern))
    {
        // A file whose size cannot be read counts as zero.
        std::uint64_t size = 0;
        if (plat::getFileSize(folder + u"\\" + name, size) == plat::Rc::Ok)
            total += size;
    }
    return total;
}

// A folder of the tree: made when missing; a link in its place is refused,
// so that no copy lands where the link leads.
bool bkupEnsureFolder(const std::u16string& folder)
{
    // A plain file of that name is refused as well, since the directory attribute must be set.
    plat::FindFileC find;
    plat::FindDataT found;
    if (find.findFirst(folder, found) == plat::Rc::Ok)
        return (found.attributes & plat::FA_REPARSE_POINT) == 0 && (found.attributes & plat::FA_DIRECTORY) != 0;
    return plat::createDirectory(folder) == plat::Rc::Ok;
}
} // namespace

DamExpBkupStsDlgC::DamExpBkupStsDlgC(DamApplC& application, bool systemRequested)
    : UserDialogAdgC(ExportStatusRunC::DIALOG_ID), m_application(application), m_systemRequested(systemRequested),
      m_root(backupRoot()), m_internal(bkupPath(devGetInternalMemoryPath())),
      m_tempFile(bkupPath(devGetRemovableMemoryPath()) + BKUP_TEMP_FILE), m_next(0), m_searching(false),
      m_stage(STAGE_DATABASES), m_totalJobBytes(0), m_copiedJobBytes(0), m_storageClosed(false),
      m_reopenFailed(false), m_run(*this, SUFFIX_TEXT, m_root)
{
    makeFolders();
    // Taken before activate closes the database. It is the divisor for the progress of the
    // database stage.
    m_totalJobBytes = FSStorageC::getInstance()->getDatabase().getJobFilesSize(devGetDatabasePath());
}

DamExpBkupStsDlgC::~DamExpBkupStsDlgC()
{
    hide();
}

std::u16string DamExpBkupStsDlgC::backupRoot()
{
    return bkupPath(devGetRemovableMemoryPath()) + BKUP_FOLDER;
}

// Adds up the same folders and patterns that the copy stages use. The files that are only written
// during the backup have no size yet and are covered by three times CONFIG_SET_BOUND.
std::uint64_t DamExpBkupStsDlgC::spaceNeeded()
{
    const std::u16string internal = bkupPath(devGetInternalMemoryPath());
    return bkupFolderBytes(bkupPath(devGetDatabasePath()), BKUP_JOB_PATTERN) +
           bkupFolderBytes(internal + u"\\Formats", BKUP_FORMAT_PATTERN) +
           bkupFolderBytes(internal + u"\\System", BKUP_LANGUAGE_PATTERN) + 3 * CONFIG_SET_BOUND;
}

// Serial number 1234 gives "C_001234"; a serial number that cannot be read falls back to 0 and
// gives "C_000000".
std::u16string DamExpBkupStsDlgC::calibrationBaseName()
{
    const double serial = devGetSysValueOr(VALUE_SERIAL_NUMBER, 0.0);
    char name[32] = {};
    std::snprintf(name, sizeof name, "C_%06d", static_cast<int>(serial));
    std::u16string wide;
    for (const char* c = name; *c != '\0'; ++c)
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    return wide;
}

bool DamExpBkupStsDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_run.adgetsUsable();
}

void DamExpBkupStsDlgC::makeFolders()
{
    // A failure shows at the first copy into the folder.
    if (bkupEnsureFolder(m_root))
        bkupEnsureFolder(m_root + BKUP_DB_FOLDER);
}

void DamExpBkupStsDlgC::activate()
{
    UserDialogAdgC::activate();
    m_run.activate(
        [this] {
            // No storage call may touch the job files while they are copied.
            if (JobStorageIC* storage = JobStorageIC::instance())
            {
                // Marked before the close. reopenStorage later relies on this mark to know that
                // the database has to be opened again, and onEndTimer relies on m_storageClosed to
                // know that this dialog closed it.
                storage->setOpenFailed(true);
                storage->closeDatabase();
                m_storageClosed = true;
            }
            prepareDatabases();
        },
        [this] { stepOnce(); });
}

void DamExpBkupStsDlgC::deactivate()
{
    UserDialogAdgC::deactivate();
    m_run.deactivate();
}

void DamExpBkupStsDlgC::runSteps()
{
    m_run.runSteps([this] { stepOnce(); });
}

// Sets up what copyNextFile works on: the name list, its position and the opened pair of folders.
// Each search has to be closed by endSearch before the next one starts.
void DamExpBkupStsDlgC::startSearch(const std::u16string& source, const std::u16string& target,
                                    const std::u16string& pattern)
{
    m_source = source;
    m_target = target;
    m_found = bkupFiles(source, pattern.c_str());
    m_folders.open(source, target);
    m_next = 0;
    m_searching = true;
}

// Also called from onEndTimer, so that a run that failed in the middle of a stage gives up its
// folders. With m_searching false, copyNextFile returns at once.
void DamExpBkupStsDlgC::endSearch()
{
    m_folders.close();
    m_found.clear();
    m_next = 0;
    m_searching = false;
}

void DamExpBkupStsDlgC::prepareDatabases()
{
    // The tree's folders are checked again: a refused root copies nothing.
    if (!bkupEnsureFolder(m_root) || !bkupEnsureFolder(m_root + BKUP_DB_FOLDER))
        m_run.setEndState(ExportStatusRunC::STATE_WRITE_FAILED);
    startSearch(bkupPath(devGetDatabasePath()), m_root + BKUP_DB_FOLDER, BKUP_JOB_PATTERN);
}

void DamExpBkupStsDlgC::prepareFormats()
{
    // Formats and language files go straight into the backup root; only the job databases have the
    // DB folder.
    startSearch(m_internal + u"\\Formats", m_root, BKUP_FORMAT_PATTERN);
}

void DamExpBkupStsDlgC::prepareLanguages()
{
    startSearch(m_internal + u"\\System", m_root, BKUP_LANGUAGE_PATTERN);
}

bool DamExpBkupStsDlgC::copyInto(const std::u16string& source, const std::u16string& target)
{
    const plat::Rc rc = plat::copyFile(source, target, false);
    if (rc == plat::Rc::Ok)
        return true;
    // A full disk keeps its own state, so that the closing box can tell it from other write
    // failures.
    m_run.setEndState(rc == plat::Rc::DiskFull ? ExportStatusRunC::STATE_DISK_FULL
                                              : ExportStatusRunC::STATE_WRITE_FAILED);
    return false;
}

// True means the stage needs another call, false that it is over. With three files the first two
// calls return true, and the third copies the last file and returns false, so the stage ends in
// that same step. An empty list returns false on the first call.
bool DamExpBkupStsDlgC::copyNextFile()
{
    if (!m_searching || m_next >= m_found.size())
        return false;
    const std::u16string name = m_found[m_next++];
    const std::u16string source = m_source + u"\\" + name;
    // As copyFile copies the two full paths, each name looked up in the
    // opened folders.
    const plat::Rc rc = m_folders.copy(name, name, false);
    if (rc != plat::Rc::Ok)
    {
        m_run.setEndState(rc == plat::Rc::DiskFull ? ExportStatusRunC::STATE_DISK_FULL
                                                  : ExportStatusRunC::STATE_WRITE_FAILED);
        // True although nothing was copied: the caller then returns without starting the next
        // stage.
        return true;
    }
    std::uint64_t size = 0;
    // Only job files count, because m_totalJobBytes covers nothing else.
    if (m_stage == STAGE_DATABASES && plat::getFileSize(source, size) == plat::Rc::Ok)
        m_copiedJobBytes += size;
    return m_next < m_found.size();
}

void DamExpBkupStsDlgC::writeConfigSet()
{
    const std::u16string target = m_root + u"\\" + DamSaveJobDlgC::configurationSetName() + u".CFG";
    // A null output or a failed header skips the values through the short circuit. The output is
    // closed before the copy, so that the file is complete when it is read.
    GsiPrintfOutputHelperC* output = openConfigSetOutput(m_tempFile.c_str());
    if (output == nullptr || exportConfigSetHeader(output) != 0 || exportConfigSetValues(output) != 0)
        m_run.setEndState(ExportStatusRunC::STATE_WRITE_FAILED);
    // What the temporary file holds is copied even after a failed line.
    closeConfigSetOutput();
    copyInto(m_tempFile, target);
}

// One temporary file serves both device calls in turn, so the configuration must be copied to
// ".conf" before devImportCaldata is called. A failure at any point ends the method with its end
// state set, and the file is deleted only after the last copy succeeded.
void DamExpBkupStsDlgC::backupConfigAndCalFiles()
{
    const std::u16string base = calibrationBaseName();
    if (devImportConfig() != 0)
    {
        m_run.setEndState(ExportStatusRunC::STATE_CALIBRATION_REFUSED);
        return;
    }
    if (!copyInto(m_tempFile, m_root + u"\\" + base + u".conf"))
        return;
    if (devImportCaldata() != 0)
    {
        m_run.setEndState(ExportStatusRunC::STATE_WRITE_FAILED);
        return;
    }
    if (copyInto(m_tempFile, m_root + u"\\" + base + u".cal"))
        plat::deleteFile(m_tempFile);
}

void DamExpBkupStsDlgC::stepOnce()
{
    switch (m_stage)
    {
    case STAGE_DATABASES:
        if (copyNextFile())
        {
            // The stage covers the first fifth of the bar: 3 MB copied of 12 MB gives 0.25 * 0.2 =
            // 0.05. A total of zero would divide by zero and shows 0 instead.
            m_run.setProgress(m_totalJobBytes == 0 ? 0.0f
                                                   : static_cast<float>(m_copiedJobBytes) /
                                                         static_cast<float>(m_totalJobBytes) * BKUP_PROGRESS[0]);
            return;
        }
        endSearch();
        break;
    case STAGE_CONFIG_SET:
        writeConfigSet();
        // The search for the formats is opened one stage ahead, as the format stage starts with
        // copyNextFile and would end at once without it. The format stage does the same for the
        // languages.
        prepareFormats();
        break;
    case STAGE_FORMATS:
    case STAGE_LANGUAGES:
        if (copyNextFile())
            return;
        endSearch();
        if (m_stage == STAGE_FORMATS)
            prepareLanguages();
        break;
    case STAGE_COPIES:
        backupConfigAndCalFiles();
        break;
    default:
        m_run.setProgress(1.0f);
        m_run.setDone();
        return;
    }
    // A stage that failed leaves the progress where it was.
    if (m_run.getEndState() != ExportStatusRunC::STATE_RUNNING)
        return;
    // m_stage still names the stage just finished, so the progress must be read before the
    // increment.
    m_run.setProgress(BKUP_PROGRESS[m_stage]);
    ++m_stage;
    if (m_stage == STAGE_DONE)
    {
        m_run.setProgress(1.0f);
        m_run.setDone();
    }
}

// True also when there is nothing to reopen. The failed mark is cleared only if the database
// really opened, so a storage that stays closed remains marked.
bool DamExpBkupStsDlgC::reopenStorage()
{
    JobStorageIC* storage = JobStorageIC::instance();
    if (storage == nullptr || !storage->isOpenFailed())
        return true;
    const bool open = storage->openDatabase();
    storage->setOpenFailed(!open);
    return open;
}

// The way out for a backup the system requested, after success and failure alike.
CommandC* DamExpBkupStsDlgC::endOfApplication()
{
    m_run.stop();
    devNotifyMirtEventProcessed();
    auto* end = new ApplCmdC();
    end->setOperation(nullptr, APPL_OP_END);
    return end;
}

CommandC* DamExpBkupStsDlgC::onEndTimer()
{
    const bool failed = m_run.getEndState() != ExportStatusRunC::STATE_RUNNING;
    if (!failed && !m_run.isDone())
        return nullptr;
    // A failed stage returns from stepOnce before its own endSearch, so the folders may still be
    // open here.
    endSearch();
    // Only a storage this dialog closed is opened again.
    if (m_storageClosed)
    {
        // Cleared at once, so that a later call does not open the storage a second time. The
        // reopening comes before any box, because its result decides which boxes follow.
        m_storageClosed = false;
        m_reopenFailed = !reopenStorage();
    }
    plat::debugOutput("QELM", "TRANSFER", "backup ended: state %d, storage %s", static_cast<int>(m_run.getEndState()),
                      m_reopenFailed ? "closed" : "open");
    if (failed && m_systemRequested)
    {
        DamExpStatusDlgC::showTransferError(m_run.getEndState());
        if (m_reopenFailed)
        {
            IntMemoryFullDlgC box;
            box.run();
        }
        return endOfApplication();
    }
    if (failed)
    {
        // The end state's box first; a storage that stays closed is told after it.
        if (!m_reopenFailed)
            return m_run.failedEnd(m_application, EXPORT_DIALOG_ARGUMENT);
        // Goes on to the storage box below, as m_reopenFailed is set whenever this line is
        // reached.
        DamExpStatusDlgC::showTransferError(m_run.getEndState());
    }
    if (m_reopenFailed)
    {
        // The jobs cannot be reached: no done box for a backup whose instrument
        // lost its storage.
        IntMemoryFullDlgC box;
        box.run();
        if (m_systemRequested)
            return endOfApplication();
        return m_run.againEnd(m_application, EXPORT_DIALOG_ARGUMENT);
    }
    if (m_systemRequested)
        return endOfApplication();
    return m_run.doneEnd(m_application, EXPORT_DIALOG_ARGUMENT);
}

void DamExpBkupStsDlgC::handleEvent(EventC* event, CommandC*& command)
{
    // The run sees the event first and calls onEndTimer through the lambda; the base class gets
    // only what the run did not take.
    if (!m_run.handleEvent(event, command, [this] { return onEndTimer(); }))
        UserDialogAdgC::handleEvent(event, command);
}

void DamExpBkupStsDlgC::filterCommand(CommandC*& command)
{
    if (m_run.filterCancel(command))
        return;
    UserDialogAdgC::filterCommand(command);
}
