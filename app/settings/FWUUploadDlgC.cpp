/*
 * Uploads the chosen packages one after another and decides what follows. The constructor starts a
 * timer; its event reaches handleEvent(), which calls onTimer(), and that runs uploadSelected() to
 * its end within the one call. activate() must have run before, as it adds the picked file to the
 * entries. Results gathered on the way, such as m_restartRequired and m_languagesDeleted, live in
 * members and steer the later steps.
 */
#include "app/settings/FWUUploadDlgC.h"

#include <cstring>
#include <string>

#include "app/adgets/ProgressBarAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/data/files/FileListC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/LanguageDescT.h"
#include "app/framework/LanguageManagerC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/TimerEvtC.h"
#include "app/services/DTXDiscDlgC.h"
#include "app/services/InvalidDataDlgC.h"
#include "app/services/USBRemovedDlgC.h"
#include "app/settings/FWUFailedMbxC.h"
#include "app/settings/FWUploadApplC.h"
#include "app/upload/FwuPackageScan.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"

namespace
{
constexpr std::int32_t FWUUPLOAD_BAR_STYLE = 5;
constexpr CMN::DeviceType FWUUPLOAD_ANY_DEVICE = static_cast<CMN::DeviceType>(255);
constexpr std::size_t FWUUPLOAD_NARROW_PATH = 520;
} // namespace

FWUUploadDlgC::FWUUploadDlgC(FWUploadApplC& application, RunT run, const std::vector<LanguageEntryT>& entries)
    : UserDialogAdgC(DIALOG_ID), m_lineField(nullptr), m_progressBar(new ProgressBarAdgC(PROGRESS, nullptr,
                                                                                          FWUUPLOAD_BAR_STYLE)),
      m_application(application), m_entries(entries), m_timer(), m_toDo(0), m_run(run), m_firstActivation(true),
      m_uploaded(false), m_languagesDeleted(false), m_restartRequired(false), m_done(false)
{
    m_lineField = new StringAdgC(LINE, &m_line, nullptr);
    m_line.assignNarrow("  ");
    FixStringT text;
    text.loadText(UPLOAD_TEXT);
    m_line.append(text);
    // RUN_PICKED_FILE shows the firmware text too; only the language run has its own.
    text.loadText(run == RUN_LANGUAGES ? LANGUAGES_TEXT : FIRMWARE_TEXT);
    m_line.append(text);
    m_timer.start(TIMER_MS);
}

FWUUploadDlgC::~FWUUploadDlgC()
{
    // The timer is stopped and the dialog hidden before the parts it shows are deleted.
    m_timer.stop();
    hide();
    delete m_progressBar;
    delete m_lineField;
}

bool FWUUploadDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_lineField->isUsable() && m_progressBar->isUsable();
}

// Each question has its own box, and the inner block ends the first before the second is made. An
// answer other than 1 to the first skips the battery question.
bool FWUUploadDlgC::confirm()
{
    {
        InvalidDataDlgC question;
        if (question.run() != 1)
            return false;
    }
    DTXDiscDlgC battery;
    return battery.run() == 1;
}

void FWUUploadDlgC::activate()
{
    // Set on every activation and set back to 1 in deactivate(), so the two calls must stay
    // paired.
    devSetStatus(UPLOAD_STATUS, 0);
    if (m_firstActivation)
    {
        m_firstActivation = false;
        // Added once, on the first activation; a second time would upload the picked file twice.
        // With two language entries it gets index 2, and uploadSelected() starts there.
        if (m_run != RUN_LANGUAGES)
        {
            // The file the file manager picked goes first: the list is
            // worked from its end.
            LanguageEntryT picked;
            if (FileListC* list = FileListC::instance(FileListC::OWNER_DATA_MANAGER))
            {
                char16_t folder[FileListC::PATH_UNITS] = {};
                char16_t name[FileListC::TEXT_UNITS] = {};
                list->getFolder(folder, name);
                fwu::copyText(picked.path, std::u16string(folder) + u"\\" + name);
                fwu::copyText(picked.displayName, name);
            }
            picked.selected = 1;
            m_entries.push_back(picked);
        }
        m_toDo = m_entries.size();
    }
    UserDialogAdgC::activate();
}

void FWUUploadDlgC::deactivate()
{
    devSetStatus(UPLOAD_STATUS, 1);
    UserDialogAdgC::deactivate();
}

void FWUUploadDlgC::deleteLanguageFiles()
{
    LanguageManagerC* languages = LanguageManagerC::getInstance();
    if (languages == nullptr)
        return;
    std::vector<LanguageDescT> installed;
    // Both calls below take an entry's position in this list as the language's number.
    languages->getLanguageList(installed, true);
    for (std::size_t i = 0; i < installed.size(); ++i)
    {
        // The configured language stays, so the instrument always has one
        // it can show, whatever the packages still to come do.
        if (languages->isLanguageInUse(static_cast<std::uint16_t>(i)))
            continue;
        // The first delete that fails ends the clearing, and the languages after it are left in
        // place.
        if (!languages->deleteLanguage(static_cast<std::uint16_t>(i), false))
            break;
    }
}

short FWUUploadDlgC::uploadSelected()
{
    BusyStateGuardC busy;
    // Testing before counting down suits the unsigned index: three entries give 2, 1, 0, and an
    // empty list gives no pass and the result RESULT_ALL_DONE.
    for (std::size_t i = m_entries.size(); i-- > 0;)
    {
        const LanguageEntryT& entry = m_entries[i];
        if (entry.selected == 0)
            continue;
        // A package that cannot be copied ends the run; packages uploaded before it stay
        // installed.
        if (plat::copyFile(entry.path, TEMPORARY_FILE, false) != plat::Rc::Ok)
        {
            plat::debugOutput("FWUUploadDlgC", "UPLOAD", "CopyFileToInternalMemory failed\r\n");
            return RESULT_COPY_FAILED;
        }
        char narrow[FWUUPLOAD_NARROW_PATH] = {};
        // Preset to a failure, so a path that cannot be converted ends the run just as a failed
        // upload does.
        short rc = RESULT_COPY_FAILED;
        if (devWCharToAscii(TEMPORARY_FILE, narrow, sizeof narrow))
            rc = devUploadFromFile(narrow, FWUUPLOAD_ANY_DEVICE, false);
        // Removed before the result is looked at, so the copy goes after a failed upload as well.
        plat::deleteFile(TEMPORARY_FILE);
        // Only once the first package of the run is in are the languages
        // installed before given up.
        if (m_run == RUN_FIRMWARE && rc == 0 && !m_languagesDeleted)
        {
            m_languagesDeleted = true;
            deleteLanguageFiles();
        }
        if (rc == 0)
            m_uploaded = true;
        // Once set it stays set: a later package that needs no restart cannot cancel the need of
        // an earlier one. It is asked before the return on failure below.
        if (!m_restartRequired)
            m_restartRequired = devIsRestartRequired() != 0;
        // The first failure ends the run and its code goes to the caller; the entries with lower
        // indexes are not tried.
        if (rc != 0)
            return rc;
        if (m_toDo > 0)
            --m_toDo;
    }
    return RESULT_ALL_DONE;
}

void FWUUploadDlgC::activateLanguage()
{
    LanguageManagerC* languages = LanguageManagerC::getInstance();
    if (languages == nullptr)
        return;
    for (const LanguageEntryT& entry : m_entries)
    {
        if (entry.activate == 0)
            continue;
        char name[LanguageEntryT::TEXT_UNITS * 2] = {};
        // Installed names are narrow, so the display name is converted before the exact,
        // case-sensitive comparison. An entry that cannot be converted, or matches no installed
        // language, gives way to the next marked one.
        if (!devWCharToAscii(entry.displayName, name, sizeof name))
            continue;
        std::vector<LanguageDescT> installed;
        languages->getLanguageList(installed, true);
        for (const LanguageDescT& language : installed)
            if (std::strcmp(language.name, name) == 0)
            {
                languages->setCurrentLanguage(language);
                // Loaded after it has been made current; the return then leaves any further marked
                // entries unused.
                languages->loadSelectedLanguage();
                return;
            }
    }
}

CommandC* FWUUploadDlgC::onTimer()
{
    if (m_done)
        return new NopCmdC();
    // Set before the upload starts, so a further call gets a NopCmdC and cannot begin a second
    // run.
    m_done = true;
    const short rc = uploadSelected();
    if (rc == RESULT_ALL_DONE)
    {
        // The language is switched before the restart is signalled. The other two kinds of run
        // leave the current language alone.
        if (m_run == RUN_FIRMWARE)
            activateLanguage();
        // When a restart is signalled there is no command to end the application; without one the
        // application ends here.
        if (m_restartRequired)
        {
            devSignalRestart();
            return new NopCmdC();
        }
        auto* end = new ApplCmdC();
        end->setOperation(nullptr, APPL_OP_END);
        return end;
    }
    // The boxes only inform: their answers are not used, and both ways lead back to the upload
    // menu.
    if (devHasExtMemFolder() != 0)
    {
        USBRemovedDlgC box;
        box.run();
    }
    else
    {
        FWUFailedMbxC box;
        box.run();
    }
    return FWUploadApplC::backToMenuCommand();
}

void FWUUploadDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const TimerEvtC* timer = TimerEvtC::fromEvent(event);
    // Only this dialog's own running timer counts, and only while no command is pending; other
    // events go to the base class.
    if (timer != nullptr && command == nullptr && m_timer.isRunning() && timer->getTimerId() == m_timer.getId())
    {
        // One run: the timer is not set again once the upload has begun.
        m_timer.stop();
        command = onTimer();
        return;
    }
    UserDialogAdgC::handleEvent(event, command);
}
