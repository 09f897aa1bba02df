#include "app/data/transfer/DAMImpBackupStsDlgC.h"

#include <cstdio>

#include "app/data/manager/DamTransferDoneDlgC.h"
#include "app/data/transfer/ConfigSetInputC.h"
#include "app/data/transfer/DAMImportDataDlgC.h"
#include "app/data/transfer/DamRestoreNothingDlgC.h"
#include "app/data/transfer/DamSaveJobDlgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/LanguageFiles.h"
#include "app/services/FieldstoDeleteDBDlgC.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/ISDatabaseC.h"
#include "app/storage/RestoreStaging.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "platform/FindFileC.h"
#include "platform/InstrumentRoot.h"
#include "platform/Text.h"

namespace
{
constexpr float PROGRESS_DATABASES = 0.2f;
constexpr float PROGRESS_DEVICE_CONFIG = 0.4f;
constexpr float PROGRESS_CONFIG_SET = 0.6f;
constexpr float PROGRESS_FORMATS = 0.8f;
constexpr float PROGRESS_LANGUAGES = 0.95f;

bool equalsNoCase(const std::u16string& a, const std::u16string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        char16_t x = a[i];
        char16_t y = b[i];
        if (x >= u'a' && x <= u'z')
            x = static_cast<char16_t>(x - u'a' + u'A');
        if (y >= u'a' && y <= u'z')
            y = static_cast<char16_t>(y - u'a' + u'A');
        if (x != y)
            return false;
    }
    return true;
}

bool isPlainEntry(const plat::FindDataT& entry)
{
    return !entry.name.empty() && entry.name[0] != u'.' && (entry.attributes & plat::FA_REPARSE_POINT) == 0;
}

// The entry of this name in the folder is a folder, not a link.
bool isPlainFolder(const std::u16string& path)
{
    plat::FindFileC find;
    plat::FindDataT entry;
    const bool found = find.findFirst(path, entry) == plat::Rc::Ok;
    find.close();
    return found && (entry.attributes & plat::FA_REPARSE_POINT) == 0 &&
           (entry.attributes & plat::FA_DIRECTORY) != 0;
}

bool isPlainFile(const std::u16string& path)
{
    plat::FindFileC find;
    plat::FindDataT entry;
    const bool found = find.findFirst(path, entry) == plat::Rc::Ok;
    find.close();
    return found && (entry.attributes & (plat::FA_REPARSE_POINT | plat::FA_DIRECTORY)) == 0;
}

std::u16string orDefault(const char16_t* path, const std::u16string& fallback)
{
    return path != nullptr && *path != 0 ? std::u16string(path) : fallback;
}
} // namespace

DAMImpBackupStsDlgC::DAMImpBackupStsDlgC(bool systemRequested)
    : ImportStatusDlgC(DIALOG_ID, nullptr), m_systemRequested(systemRequested), m_stepPending{true, true, true, true, true},
      m_restored(false), m_restartNeeded(false), m_storageClosed(false), m_memoryBoxShown(false),
      m_withDatabases(false), m_switchPending(true), m_withDeviceConfig(false), m_settingsNotWhole(false),
      m_deviceConfigRefused(false), m_stopCause(RestoreStoppedDlgC::CAUSE_UNREADABLE), m_bytesTotal(0),
      m_bytesCopied(0)
{
    m_text1.loadText(BACKUP_TEXT);
    m_text2.assignNarrow("");
    m_backupRoot = orDefault(devGetRemovableMemoryPath(), u"\\Hard Disk") + u"\\Backup";
    m_internalRoot = orDefault(devGetInternalMemoryPath(), u"\\Internal Memory");
}

DAMImpBackupStsDlgC::~DAMImpBackupStsDlgC()
{
    // Never leave the instrument without its jobs because the dialog went
    // before its finish.
    if (m_storageClosed)
    {
        FSStorageC* storage = FSStorageC::getInstance();
        if (storage->isOpenFailed() && storage->openDatabase())
            storage->setOpenFailed(false);
    }
}

std::u16string DAMImpBackupStsDlgC::stagingRoot()
{
    return restorestaging::stagingRoot();
}

std::u16string DAMImpBackupStsDlgC::deviceConfigName()
{
    const double value = devGetSysValueOr(VALUE_SERIAL_NUMBER, 0.0);
    const int serial = value > -2e9 && value < 2e9 ? static_cast<int>(value) : 0;
    char name[32] = {};
    std::snprintf(name, sizeof name, "\\C_%06d.conf", serial);
    return plat::ansiToWide(name);
}

LanguageFileStateT DAMImpBackupStsDlgC::languageState(const std::u16string& path)
{
    // By its real name: an 8-bit path would turn the characters outside the
    // code page into '?' and find no file.
    std::FILE* file = plat::openReadStream(path);
    if (file == nullptr)
        return LANGUAGE_FILE_DAMAGED;
    std::vector<std::uint8_t> image;
    std::uint8_t buffer[65536];
    for (std::size_t got = 0; image.size() <= MAX_LANGUAGE_FILE_SIZE &&
                              (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        image.insert(image.end(), buffer, buffer + got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    // Empty, unreadable or larger than any language file: damaged, as the
    // language manager takes it.
    if (failed || image.empty() || image.size() > MAX_LANGUAGE_FILE_SIZE)
        return LANGUAGE_FILE_DAMAGED;
    return checkLanguageImage(image.data(), static_cast<std::uint32_t>(image.size()));
}

// ---- the storage ---------------------------------------------------------------------

void DAMImpBackupStsDlgC::reopenStorage()
{
    FSStorageC* storage = FSStorageC::getInstance();
    if (!storage->isOpenFailed())
        return;
    if (storage->openDatabase())
    {
        storage->setOpenFailed(false);
        m_storageClosed = false;
        if (storage->getDatabase().hasJobsLeftOut())
        {
            FieldstoDeleteDBDlgC box;
            box.run();
        }
    }
    else if (!m_memoryBoxShown)
    {
        m_memoryBoxShown = true;
        IntMemoryFullDlgC box;
        box.run();
    }
    storage->setMemoryFull(false);
}

// ---- the stages ----------------------------------------------------------------------

void DAMImpBackupStsDlgC::prepare(StageT& stage, const std::u16string& source, const std::u16string& pattern,
                                  const char16_t* name)
{
    stage = StageT();
    stage.source = source;
    stage.staging = stagingRoot() + u"\\" + name;
    plat::removeDirectoryTree(stage.staging);
    const plat::Rc made = plat::createDirectoryTree(stage.staging);
    if (made != plat::Rc::Ok)
    {
        setState(made == plat::Rc::DiskFull ? STATE_STORAGE_FULL : STATE_UNREADABLE);
        return;
    }
    plat::FindFileC find;
    plat::FindDataT entry;
    for (plat::Rc rc = find.findFirst(source + u"\\" + pattern, entry); rc == plat::Rc::Ok; rc = find.findNext(entry))
        if (isPlainEntry(entry) && (entry.attributes & plat::FA_DIRECTORY) == 0)
        {
            stage.names.push_back(entry.name);
            if (&stage == &m_databases)
                m_bytesTotal += entry.size;
        }
    find.close();
    if (!stage.names.empty())
    {
        m_text2.assignWide(stage.names.front().c_str());
        refreshLines();
    }
}

void DAMImpBackupStsDlgC::stopAt(const std::u16string& name, RestoreStoppedDlgC::CauseT cause)
{
    setState(STATE_UNREADABLE);
    m_stopFile = name;
    m_stopCause = cause;
    FixStringT text;
    text.loadText(cause);
    char why[128] = {};
    text.toNarrow(why, sizeof why);
    plat::debugOutput(__FILE__, "DAMImpBackupStsDlgC", "restore: stopped at the file %s: %s",
                      plat::utf16ToUtf8(RestoreStoppedDlgC::shownName(name)).c_str(), why);
}

void DAMImpBackupStsDlgC::copyFailed(const std::u16string& name, plat::Rc rc)
{
    // A copy cut short by the stick's removal is reported as that.
    if (stickAbsent())
        setState(STATE_STICK_GONE);
    else if (rc == plat::Rc::DiskFull)
        setState(STATE_STORAGE_FULL);
    else
        stopAt(name, RestoreStoppedDlgC::CAUSE_UNREADABLE);
}

bool DAMImpBackupStsDlgC::copyNext(StageT& stage, StepT step)
{
    if (stage.next >= stage.names.size())
        return false;
    const std::u16string name = stage.names[stage.next++];
    m_text2.assignWide(RestoreStoppedDlgC::shownName(name).c_str());
    refreshLines();
    // The switch's mark holds one name a line: such a name is never staged.
    if (name.find_first_of(u"\r\n") != std::u16string::npos)
    {
        stopAt(name, RestoreStoppedDlgC::CAUSE_LINE_BREAK);
        return false;
    }
    const std::u16string from = stage.source + u"\\" + name;
    const std::u16string to = stage.staging + u"\\" + name;
    plat::Rc rc = plat::copyFile(from, to, false);
    // The copy has the instrument's own mode, not the source's: a job
    // restored read-only could not be recorded into.
    if (rc == plat::Rc::Ok)
        rc = plat::setAttributes(to, 0);
    if (rc != plat::Rc::Ok)
    {
        copyFailed(name, rc);
        return false;
    }
    if (step == STEP_DATABASES)
    {
        // The copy is what replaces the instrument's job: it is the one checked.
        std::string host;
        if (plat::mapPath(to, host) != plat::Rc::Ok || !ISDatabaseC::checkJobFile(host))
        {
            stopAt(name, RestoreStoppedDlgC::CAUSE_JOB_DAMAGED);
            return false;
        }
        std::uint64_t size = 0;
        if (plat::getFileSize(to, size) == plat::Rc::Ok)
            m_bytesCopied += size;
    }
    if (step == STEP_LANGUAGES)
    {
        const LanguageFileStateT state = languageFileState(to);
        // A damaged file stops the restore as a damaged job file does; one
        // of another kind is left out and named in the result.
        if (state == LANGUAGE_FILE_DAMAGED)
        {
            stopAt(name, RestoreStoppedDlgC::CAUSE_LANGUAGE_DAMAGED);
            return false;
        }
        if (state != LANGUAGE_FILE_WHOLE)
        {
            plat::deleteFile(to);
            m_notRestored.push_back(name);
            return true;
        }
    }
    stage.staged.push_back(name);
    return true;
}

void DAMImpBackupStsDlgC::finishDatabases()
{
    m_stepPending[STEP_DATABASES] = false;
    setProgress(PROGRESS_DATABASES);
    // Without a "\DB" folder in the backup the instrument keeps its jobs.
    if (!m_withDatabases)
        return;
    m_switch.push_back({u"DB", u""});
}

void DAMImpBackupStsDlgC::deviceConfigStep()
{
    m_stepPending[STEP_DEVICE_CONFIG] = false;
    const std::u16string name = deviceConfigName();
    const std::u16string path = m_backupRoot + name;
    if (isPlainFile(path))
    {
        m_text2.assignWide(name.c_str());
        refreshLines();
        // The device services take the file from where it is, once the
        // switch made the restore (nothing changes before).
        m_withDeviceConfig = true;
    }
    setProgress(PROGRESS_DEVICE_CONFIG);
    redraw();
}

void DAMImpBackupStsDlgC::configSetStep()
{
    m_stepPending[STEP_CONFIG_SET] = false;
    const std::u16string name = DamSaveJobDlgC::configurationSetName() + u".CFG";
    m_text2.assignWide(name.c_str());
    refreshLines();
    redraw();
    const std::u16string path = m_backupRoot + u"\\" + name;
    if (isPlainFile(path))
    {
        // The set is staged and read through here; it is applied in the switch.
        const std::u16string staged = restorestaging::settingsFolder() + u"\\" + name;
        plat::Rc rc = plat::createDirectoryTree(restorestaging::settingsFolder());
        if (rc == plat::Rc::Ok)
            rc = plat::copyFile(path, staged, false);
        if (rc != plat::Rc::Ok)
        {
            copyFailed(name, rc);
            return;
        }
        ConfigSetInputC input;
        std::int32_t state = input.open(staged);
        bool atEnd = false;
        while (state == ConfigSetInputC::SOUND && !atEnd)
            state = input.checkNextLine(atEnd);
        if (state != ConfigSetInputC::SOUND)
        {
            setState(state);
            return;
        }
        m_setFile = name;
    }
    prepare(m_formats, m_backupRoot, u"*.FRT", u"Formats");
    setProgress(PROGRESS_CONFIG_SET);
}

void DAMImpBackupStsDlgC::finishFormats()
{
    m_stepPending[STEP_FORMATS] = false;
    // The formats folder becomes the backup's formats.
    m_switch.push_back({u"Formats", u""});
    prepare(m_languages, m_backupRoot, u"*.lay", u"System");
    setProgress(PROGRESS_FORMATS);
}

void DAMImpBackupStsDlgC::finishLanguages()
{
    m_stepPending[STEP_LANGUAGES] = false;
    setProgress(PROGRESS_LANGUAGES);
    // Without a language file that fits, the instrument keeps its own.
    if (m_languages.staged.empty())
    {
        plat::removeDirectoryTree(m_languages.staging);
        return;
    }
    // The configured language stays unless the backup brings its file.
    char configured[DEV_SYSTEM_LANGUAGE_SIZE] = {};
    std::u16string keep;
    if (devGetSystemLanguage(configured) == 0)
    {
        configured[sizeof configured - 1] = 0;
        keep = plat::ansiToWide(configured);
    }
    for (const std::u16string& name : m_languages.staged)
        if (equalsNoCase(name, keep))
            keep.clear();
    m_switch.push_back({u"System", keep});
}

void DAMImpBackupStsDlgC::pass()
{
    if (m_stepPending[STEP_DATABASES])
    {
        if (m_withDatabases && copyNext(m_databases, STEP_DATABASES))
        {
            // 0.2 exactly at the last file, never past it.
            setProgress(m_bytesTotal > 0 && m_bytesCopied < m_bytesTotal
                            ? static_cast<float>(PROGRESS_DATABASES * static_cast<double>(m_bytesCopied) /
                                                 static_cast<double>(m_bytesTotal))
                            : PROGRESS_DATABASES);
            return;
        }
        if (getState() == STATE_SOUND)
            finishDatabases();
        return;
    }
    if (m_stepPending[STEP_DEVICE_CONFIG])
    {
        deviceConfigStep();
        return;
    }
    if (m_stepPending[STEP_CONFIG_SET])
    {
        configSetStep();
        return;
    }
    if (m_stepPending[STEP_FORMATS])
    {
        if (copyNext(m_formats, STEP_FORMATS))
        {
            setProgress(PROGRESS_CONFIG_SET + (PROGRESS_FORMATS - PROGRESS_CONFIG_SET) *
                                                  static_cast<float>(m_formats.next) /
                                                  static_cast<float>(m_formats.names.size()));
            return;
        }
        if (getState() == STATE_SOUND)
            finishFormats();
        return;
    }
    if (m_stepPending[STEP_LANGUAGES])
    {
        if (copyNext(m_languages, STEP_LANGUAGES))
        {
            setProgress(PROGRESS_FORMATS + (PROGRESS_LANGUAGES - PROGRESS_FORMATS) *
                                               static_cast<float>(m_languages.next) /
                                               static_cast<float>(m_languages.names.size()));
            return;
        }
        if (getState() == STATE_SOUND)
            finishLanguages();
        return;
    }
    if (m_switchPending)
    {
        switchToRestored();
        return;
    }
    setProgress(1.0f);
    setDone();
}

bool DAMImpBackupStsDlgC::holdsAnything() const
{
    return !m_databases.staged.empty() || !m_formats.staged.empty() || !m_languages.staged.empty() ||
           !m_setFile.empty() || m_withDeviceConfig;
}

void DAMImpBackupStsDlgC::switchToRestored()
{
    m_switchPending = false;
    // A backup that holds nothing to restore changes nothing: the stages it
    // holds no file of are not emptied (state 8, the folder named).
    if (!holdsAnything())
    {
        setState(STATE_NOTHING);
        return;
    }
    if (!restorestaging::markSwitch(m_switch, m_setFile))
    {
        setState(STATE_UNREADABLE);
        return;
    }
    // From the mark on the restore is completed, at the latest by the next
    // start; a switch that went through is never reported as a failure.
    const restorestaging::SwitchResultT result = restorestaging::completeSwitch();
    restorestaging::DiscardNoteT note;
    if (result == restorestaging::SwitchResultT::Discarded && restorestaging::takeDiscardNote(note))
    {
        stopAt(note.file, RestoreStoppedDlgC::causeOf(note));
        return;
    }
    if (result == restorestaging::SwitchResultT::Stopped || result == restorestaging::SwitchResultT::Discarded)
    {
        setState(STATE_UNREADABLE);
        return;
    }
    m_settingsNotWhole = result == restorestaging::SwitchResultT::SettingsNotWhole;
    m_restored = true;
    m_restartNeeded = !m_setFile.empty() || !m_languages.staged.empty();
    // The rest is restored either way; the done box tells of the file.
    m_deviceConfigRefused = m_withDeviceConfig && !takeDeviceConfig();
    if (m_deviceConfigRefused)
        plat::debugOutput(__FILE__, "DAMImpBackupStsDlgC", "restore: the device configuration file not taken");
}

bool DAMImpBackupStsDlgC::applyStagedSettings(const std::u16string& setFile)
{
    ConfigSetInputC input;
    std::int32_t state = input.open(setFile);
    bool whole = state == ConfigSetInputC::SOUND;
    bool atEnd = false;
    while (state != ConfigSetInputC::UNREADABLE && input.isOpen() && !atEnd)
    {
        const long before = input.getPosition();
        state = input.applyNextLine(atEnd);
        if (state != ConfigSetInputC::SOUND)
        {
            whole = false;
            // Each line is whole or not applied; the lines after it still are.
            if (input.getPosition() == before)
                break;
        }
    }
    // The set's statuses are in the pool files before the switch ends.
    devBackUpPools();
    return whole;
}

// ---- the run --------------------------------------------------------------------------

void DAMImpBackupStsDlgC::runFirst()
{
    runRestore();
    // The trace tells a scripted run that the restore has run, and names
    // what it left out.
    std::string notRestored;
    for (const std::u16string& name : m_notRestored)
        notRestored += (notRestored.empty() ? ", not restored: " : " ") + plat::wideToAnsi(name);
    plat::debugOutput(__FILE__, "DAMImpBackupStsDlgC", "Restore run ended: state %d, restored %d%s%s%s",
                      static_cast<int>(getState()), m_restored ? 1 : 0,
                      m_settingsNotWhole ? ", settings partly applied" : "",
                      m_deviceConfigRefused ? ", device configuration refused" : "", notRestored.c_str());
}

void DAMImpBackupStsDlgC::runRestore()
{
    m_text2.assignNarrow("");
    refreshLines();
    if (stickAbsent())
    {
        setState(STATE_STICK_GONE);
        return;
    }
    FSStorageC* storage = FSStorageC::getInstance();
    storage->setOpenFailed(true);
    storage->closeDatabase();
    m_storageClosed = true;
    // What an interrupted restore left is no backup's: its stages are
    // completed or undone first (with the job files closed).
    restorestaging::installSettingsApplier(&DAMImpBackupStsDlgC::applyStagedSettings);
    restorestaging::recoverInterrupted();
    // A switch that could not be completed is never mixed with another.
    if (plat::fileExists(restorestaging::switchMark()))
    {
        setState(STATE_UNREADABLE);
        return;
    }
    if (!isPlainFolder(m_backupRoot))
    {
        // No backup to read: nothing to restore.
        for (bool& pending : m_stepPending)
            pending = false;
        m_switchPending = false;
        setState(STATE_NOTHING);
    }
    else
    {
        m_withDatabases = isPlainFolder(m_backupRoot + u"\\DB");
        if (m_withDatabases)
            prepare(m_databases, m_backupRoot + u"\\DB", u"job-*-??.db", u"DB");
    }
    redraw();
    while (getState() == STATE_SOUND && !isDone())
    {
        pass();
        if (getState() == STATE_SOUND && !isDone())
            pollAndRedraw();
    }
    // A restore cut short before its switch leaves its copies behind: they go.
    if (!plat::fileExists(restorestaging::switchMark()))
        plat::removeDirectoryTree(stagingRoot());
    // The pools are in their files when the end is reported (the switch
    // saved the set's statuses already).
    devBackUpPools();
    if (m_restartNeeded)
    {
        reopenStorage();
        devSignalReset();
    }
}

FixStringT DAMImpBackupStsDlgC::notRestoredLine() const
{
    FixStringT line;
    if (m_notRestored.empty())
        return line;
    line.loadText(NOT_RESTORED_TEXT);
    for (const std::u16string& name : m_notRestored)
    {
        FixStringT shown;
        shown.assignWide((u" " + name).c_str());
        line.append(shown);
    }
    return line;
}

void DAMImpBackupStsDlgC::showLeftOut(DamTransferDoneDlgC& box) const
{
    FixStringT deviceConfig;
    if (m_deviceConfigRefused)
        deviceConfig.loadText(DEVICE_CONFIG_REFUSED_TEXT);
    FixStringT settings;
    if (m_settingsNotWhole)
        settings.loadText(SETTINGS_PARTLY_TEXT);
    box.showSecondNote(deviceConfig);
    box.showNotes(settings, notRestoredLine());
}

CommandC* DAMImpBackupStsDlgC::endCommand(CommandC* otherwise)
{
    if (!m_systemRequested)
        return otherwise;
    delete otherwise;
    devNotifyMirtEventProcessed();
    return endApplication();
}

CommandC* DAMImpBackupStsDlgC::finish()
{
    reopenStorage();
    if (getState() == STATE_NOTHING)
    {
        // Nothing was changed: the box says so and names the folder.
        DamRestoreNothingDlgC box(m_backupRoot, notRestoredLine());
        box.run();
        if (m_systemRequested)
            return endCommand(nullptr);
        auto* replace = new DlgCmdC();
        replace->setOperation(new DAMImportDataDlgC(), DLG_OP_REPLACE);
        return replace;
    }
    if (getState() != STATE_SOUND)
    {
        std::int32_t answer = 0;
        if (!m_stopFile.empty())
        {
            // A file stopped it: named with the cause.
            RestoreStoppedDlgC box(m_stopFile, m_stopCause);
            box.run();
        }
        else
            answer = showStateBox(getState());
        if (m_systemRequested)
            return endCommand(nullptr);
        if (getState() == STATE_STORAGE_FULL)
            return failureCommand(answer);
        auto* replace = new DlgCmdC();
        replace->setOperation(new DAMImportDataDlgC(), DLG_OP_REPLACE);
        return replace;
    }
    if (!isDone())
        return nullptr;
    if (m_systemRequested)
        return endCommand(nullptr);
    DamTransferDoneDlgC box(m_text1, 0);
    showLeftOut(box);
    if (box.run() != 1)
        return endApplication();
    auto* replace = new DlgCmdC();
    replace->setOperation(new DAMImportDataDlgC(), DLG_OP_REPLACE);
    return replace;
}
