#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/data/transfer/ExportStatusRunC.h"
#include "app/exchange/configset/ConfigSetFile.h"
#include "app/framework/UserDialogAdgC.h"
#include "platform/FolderCopyC.h"

class DamApplC;

// The backup (14590 with the title suffix 7935): copies the job files, the
// configuration set, the format files and the language files into the tree
// "\Backup" of the removable memory, with the configuration and calibration
// copies named by the serial number. The job storage is marked failed and
// closed while the job files are copied and opened again at the end. Started
// by the operator from the export dialog, or by the system (device message
// 23): then it ends the data manager without the done box.
class DamExpBkupStsDlgC : public UserDialogAdgC
{
public:
    static constexpr TEXT_ID SUFFIX_TEXT = 7935;
    static constexpr std::int32_t EXPORT_DIALOG_ARGUMENT = 1;
    static constexpr unsigned short VALUE_SERIAL_NUMBER = 12;
    // The most a configuration set takes: its four header lines and one line
    // a status, none longer than this.
    static constexpr std::uint64_t CONFIG_SET_LINE_BOUND = 64;
    static constexpr std::uint64_t CONFIG_SET_BOUND = (4 + CONFIG_SET_COUNT) * CONFIG_SET_LINE_BOUND;
    // The stages in the order they run; the progress each reaches at its end.
    enum StageT : std::int32_t
    {
        STAGE_DATABASES = 0,
        STAGE_CONFIG_SET = 1,
        STAGE_FORMATS = 2,
        STAGE_LANGUAGES = 3,
        STAGE_COPIES = 4,
        STAGE_DONE = 5,
    };

    DamExpBkupStsDlgC(DamApplC& application, bool systemRequested);
    ~DamExpBkupStsDlgC() override;
    DamExpBkupStsDlgC(const DamExpBkupStsDlgC&) = delete;
    DamExpBkupStsDlgC& operator=(const DamExpBkupStsDlgC&) = delete;

    void activate() override;
    void deactivate() override;
    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    void makeFolders();
    void prepareDatabases();
    void writeConfigSet();
    void prepareFormats();
    void prepareLanguages();
    // One found file copied: false when none was left.
    bool copyNextFile();
    void backupConfigAndCalFiles();
    void runSteps();
    void stepOnce();
    CommandC* onEndTimer();
    // Opens the job storage again when the backup closed it; false when it
    // stays closed.
    bool reopenStorage();

    // The tree's root: the removable memory's path and "\Backup".
    static std::u16string backupRoot();
    // The bytes a backup writes: the job files, the format and language
    // files, three copies of the configuration set.
    static std::uint64_t spaceNeeded();
    // "C_%06d" of the serial number (system value 12 as an integer).
    static std::u16string calibrationBaseName();

    ExportStatusRunC& run() { return m_run; }
    const ExportStatusRunC& run() const { return m_run; }
    bool isSystemRequested() const { return m_systemRequested; }
    std::int32_t getStage() const { return m_stage; }
    std::uint64_t getTotalJobBytes() const { return m_totalJobBytes; }
    std::uint64_t getCopiedJobBytes() const { return m_copiedJobBytes; }
    const std::u16string& getRoot() const { return m_root; }
    bool storageReopenFailed() const { return m_reopenFailed; }

private:
    // Starts the list of a stage: the names of the source folder matching
    // the pattern, files only (no folder, no link).
    // Both folders are opened once for the stage's copies.
    void startSearch(const std::u16string& source, const std::u16string& target, const std::u16string& pattern);
    void endSearch();
    // Copies a file of the tree; a failure sets end state 7 (full) or 3.
    bool copyInto(const std::u16string& source, const std::u16string& target);
    CommandC* endOfApplication();

    DamApplC& m_application;
    bool m_systemRequested;
    std::u16string m_root;
    std::u16string m_internal;
    std::u16string m_source;
    std::u16string m_target;
    std::u16string m_tempFile;
    std::vector<std::u16string> m_found;
    plat::FolderCopyC m_folders;
    std::size_t m_next;
    bool m_searching;
    std::int32_t m_stage;
    std::uint64_t m_totalJobBytes;
    std::uint64_t m_copiedJobBytes;
    bool m_storageClosed;
    bool m_reopenFailed;
    ExportStatusRunC m_run;
};
