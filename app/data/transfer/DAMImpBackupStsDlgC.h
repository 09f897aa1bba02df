#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/data/transfer/ImportStatusDlgC.h"

// The restore of a backup from the stick's "\Backup" tree: the job files,
// the device configuration file, the configuration set, the format files
// and the language files, in that order, with the job storage closed.
//
// Files never replace the instrument's one by one: each stage copies its
// files into "<internal memory>\Restore.tmp\<stage>" first, and only a
// stage copied whole (its job files checked as well) replaces the
// instrument's files of that stage. A stage that fails, is aborted or
// loses the stick leaves the instrument's files as they were. Names come
// only from the backup's folders by their patterns, as plain names; links
// on the stick are passed over.
class DAMImpBackupStsDlgC : public ImportStatusDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 14750;
    static constexpr TEXT_ID BACKUP_TEXT = 7935;
    static constexpr unsigned short VALUE_SERIAL_NUMBER = 12;

    enum StepT : int
    {
        STEP_DATABASES = 0,
        STEP_DEVICE_CONFIG = 1,
        STEP_CONFIG_SET = 2,
        STEP_FORMATS = 3,
        STEP_LANGUAGES = 4,
        STEP_COUNT = 5,
    };

    // systemRequested: started on the device message; no done box, and the
    // data manager ends afterwards.
    explicit DAMImpBackupStsDlgC(bool systemRequested);
    ~DAMImpBackupStsDlgC() override;

    bool isSystemRequested() const { return m_systemRequested; }
    bool isRestored() const { return m_restored; }
    bool isRestartNeeded() const { return m_restartNeeded; }
    bool isStepPending(StepT step) const { return m_stepPending[step]; }
    const std::u16string& getBackupRoot() const { return m_backupRoot; }
    // "<internal memory>\Restore.tmp".
    static std::u16string stagingRoot();
    // The device configuration file's name: "\C_%06d.conf" of the serial number.
    static std::u16string deviceConfigName();
    // A language file fits this firmware: any file while the firmware reads
    // 0.0.0.0, else one whose information cannot be read or whose four
    // firmware numbers are the firmware's.
    static bool languageFits(const std::u16string& path);
    // Opens the job storage again when it is marked failed: box 6605 when
    // job files were left out, box 6700 (once) when it cannot be opened.
    void reopenStorage();

protected:
    void runFirst() override;
    CommandC* finish() override;
    // Whether a language file of the backup may be copied (languageFits).
    virtual bool fitsFirmware(const std::u16string& path) const { return languageFits(path); }

private:
    // One stage's copy: the files found in the backup, copied one a pass
    // into the stage's staging folder.
    struct StageT
    {
        std::u16string source;
        std::u16string staging;
        std::vector<std::u16string> names;
        std::vector<std::u16string> staged;
        std::u16string aside;
        std::size_t next = 0;
    };
    void prepare(StageT& stage, const std::u16string& source, const std::u16string& pattern, const char16_t* name);
    // Copies the next file of the stage; false when none is left or the copy
    // failed (the state is set then).
    bool copyNext(StageT& stage, StepT step);
    // Replaces the instrument's files of the target folder that match the
    // pattern (but the one kept) by the staged files; false (state 4) when
    // a move failed, the instrument's files then moved back.
    bool commit(StageT& stage, const std::u16string& target, const std::vector<std::u16string>& patterns,
                const std::u16string& keep);
    void runRestore();
    void pass();
    void deviceConfigStep();
    void configSetStep();
    void finishDatabases();
    void finishFormats();
    void finishLanguages();
    CommandC* endCommand(CommandC* otherwise);

    bool m_systemRequested;
    bool m_stepPending[STEP_COUNT];
    bool m_restored;
    bool m_restartNeeded;
    bool m_storageClosed;
    bool m_memoryBoxShown;
    bool m_withDatabases;
    std::u16string m_backupRoot;
    std::u16string m_internalRoot;
    std::u16string m_languageFolder;
    std::uint64_t m_bytesTotal;
    std::uint64_t m_bytesCopied;
    StageT m_databases;
    StageT m_formats;
    StageT m_languages;
};
