#pragma once
#include <cstdint>
#include <vector>

#include "app/framework/EventTimerT.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/services/ShutdownCleanup.h"
#include "app/upload/LanguageEntryT.h"

class FWUploadApplC;
class ProgressBarAdgC;
class StringAdgC;

// The upload (18590): each chosen package, from the last entry to the
// first, copied whole into internal memory and handed to the loaders, which
// check it before they write anything; on success the chosen language
// becomes current and the instrument restarts, on failure the upload menu
// comes back. The work starts on the dialog's own timer, once it is shown.
class FWUUploadDlgC : public UserDialogAdgC
{
public:
    enum RunT : std::int16_t
    {
        RUN_LANGUAGES = 0,
        RUN_FIRMWARE = 1,
        RUN_PICKED_FILE = 2,
    };
    static constexpr std::int16_t DIALOG_ID = 18590;
    static constexpr std::int16_t LINE = 18591;
    static constexpr std::int16_t PROGRESS = 18592;
    static constexpr TEXT_ID UPLOAD_TEXT = 18590;
    static constexpr TEXT_ID LANGUAGES_TEXT = 18591;
    static constexpr TEXT_ID FIRMWARE_TEXT = 18592;
    static constexpr std::int32_t TIMER_MS = 50;
    static constexpr unsigned short UPLOAD_STATUS = 108;
    static constexpr short RESULT_ALL_DONE = 29;
    static constexpr short RESULT_COPY_FAILED = 26;
    // The start-up removes a copy a killed upload left.
    static constexpr const char16_t* TEMPORARY_FILE = UPLOAD_PACKAGE_COPY;

    FWUUploadDlgC(FWUploadApplC& application, RunT run, const std::vector<LanguageEntryT>& entries);
    ~FWUUploadDlgC() override;
    FWUUploadDlgC(const FWUUploadDlgC&) = delete;
    FWUUploadDlgC& operator=(const FWUUploadDlgC&) = delete;

    void activate() override;
    void deactivate() override;
    void handleEvent(EventC* event, CommandC*& command) override;
    bool isUsable() const override;

    // The upload question, then the battery question; true when both are
    // answered yes.
    static bool confirm();

    // Uploads the chosen entries; 29 when all went, else the first failure.
    short uploadSelected();
    // What follows the upload: the restart, the end, or the menu again.
    CommandC* onTimer();

    RunT getRun() const { return m_run; }
    const std::vector<LanguageEntryT>& getEntries() const { return m_entries; }
    const FixStringT& getLine() const { return m_line; }
    const EventTimerT& getTimer() const { return m_timer; }

private:
    // After the run's first successful upload, the files of the languages
    // installed before, except the one configured.
    void deleteLanguageFiles();
    // The first entry to activate that names an installed language becomes
    // the current language.
    void activateLanguage();

    FixStringT m_line;
    StringAdgC* m_lineField;
    ProgressBarAdgC* m_progressBar;
    // Kept for the application the dialog belongs to; a unity batch that holds
    // every member of the class would otherwise call it unused.
    [[maybe_unused]] FWUploadApplC& m_application;
    std::vector<LanguageEntryT> m_entries;
    EventTimerT m_timer;
    std::size_t m_toDo;
    RunT m_run;
    bool m_firstActivation;
    bool m_uploaded;
    bool m_languagesDeleted;
    bool m_restartRequired;
    bool m_done;
};
