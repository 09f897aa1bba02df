#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/data/transfer/ImportStatusDlgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/LanguageFiles.h"
#include "app/services/RestoreStoppedDlgC.h"
#include "app/storage/RestoreStaging.h"
#include "platform/InstrumentRoot.h"

// The restore of a backup from the stick's "\Backup" tree: the job files,
// the device configuration file, the configuration set, the format files
// and the language files, in that order, with the job storage closed.
//
// Nothing of the instrument changes while the restore reads the backup:
// each stage copies its files into "<internal memory>\Restore.tmp\<stage>"
// (the job files checked there), the configuration set into "Settings".
// Only when every stage was staged whole does one switch (restorestaging)
// replace the jobs, formats and languages and apply the set; a start
// completes a switch a power cut interrupted. A stage that fails, is
// aborted or loses the stick leaves the whole instrument as it was, and so
// does a backup that holds nothing to restore (box 14900). Names come
// only from the backup's folders by their patterns, as plain names; links
// on the stick are passed over.
class DamTransferDoneDlgC;

class DAMImpBackupStsDlgC : public ImportStatusDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 14750;
    static constexpr TEXT_ID BACKUP_TEXT = 7935;
    static constexpr TEXT_ID NOT_RESTORED_TEXT = 27122;
    static constexpr TEXT_ID SETTINGS_PARTLY_TEXT = 27123;
    static constexpr TEXT_ID DEVICE_CONFIG_REFUSED_TEXT = 27133;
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
    // A language file of the backup by the rule the language manager (and so
    // the upload) applies: whole ones are restored, a damaged one stops the
    // restore, one of another kind is left out and named. Read by its real
    // name (one outside the 8-bit code page as well).
    static LanguageFileStateT languageState(const std::u16string& path);
    // The language files left out (not language files of this system).
    const std::vector<std::u16string>& getNotRestored() const { return m_notRestored; }
    bool isSettingsNotWhole() const { return m_settingsNotWhole; }
    // The device services refused the device configuration file after the switch.
    bool isDeviceConfigRefused() const { return m_deviceConfigRefused; }
    // The file that stopped the restore and why (box 14860); empty when
    // none did.
    const std::u16string& getStopFile() const { return m_stopFile; }
    RestoreStoppedDlgC::CauseT getStopCause() const { return m_stopCause; }
    // Opens the job storage again when it is marked failed: box 6605 when
    // job files were left out, box 6700 (once) when it cannot be opened.
    void reopenStorage();
    // Applies a staged configuration set (every line that can be) and saves
    // the pools: true when every line was applied. The switch's settings part.
    static bool applyStagedSettings(const std::u16string& setFile);

protected:
    void runFirst() override;
    CommandC* finish() override;
    // What a staged language file is (languageState).
    virtual LanguageFileStateT languageFileState(const std::u16string& path) const { return languageState(path); }
    // Hands the device configuration file to the device services: false
    // when they refuse it.
    virtual bool takeDeviceConfig() const { return devExportCaldata() == 0; }

private:
    // One stage's copy: the files found in the backup, copied one a pass
    // into the stage's staging folder.
    struct StageT
    {
        std::u16string source;
        std::u16string staging;
        std::vector<std::u16string> names;
        std::vector<std::u16string> staged;
        std::size_t next = 0;
    };
    void prepare(StageT& stage, const std::u16string& source, const std::u16string& pattern, const char16_t* name);
    // Copies the next file of the stage; false when none is left or the copy
    // failed (the state is set then).
    bool copyNext(StageT& stage, StepT step);
    void runRestore();
    // Stops the restore at the file (state 4), naming it and the cause.
    void stopAt(const std::u16string& name, RestoreStoppedDlgC::CauseT cause);
    // A copy of the file failed: the stick gone, the memory full, or the
    // file named as one that cannot be read.
    void copyFailed(const std::u16string& name, plat::Rc rc);
    void pass();
    void deviceConfigStep();
    void configSetStep();
    void finishDatabases();
    void finishFormats();
    void finishLanguages();
    // Whether any stage staged a file (or the device configuration is there).
    bool holdsAnything() const;
    // Marks the switch and switches to every staged part at once; nothing
    // when nothing was staged.
    void switchToRestored();
    // The done box's lines of a device configuration file refused, a set not
    // applied whole and the language files left out.
    void showLeftOut(DamTransferDoneDlgC& box) const;
    // "Not restored:" and the language files left out; empty when none.
    FixStringT notRestoredLine() const;
    CommandC* endCommand(CommandC* otherwise);

    bool m_systemRequested;
    bool m_stepPending[STEP_COUNT];
    bool m_restored;
    bool m_restartNeeded;
    bool m_storageClosed;
    bool m_memoryBoxShown;
    bool m_withDatabases;
    bool m_switchPending;
    bool m_withDeviceConfig;
    bool m_settingsNotWhole;
    bool m_deviceConfigRefused;
    std::u16string m_stopFile;
    RestoreStoppedDlgC::CauseT m_stopCause;
    std::u16string m_backupRoot;
    std::u16string m_internalRoot;
    std::uint64_t m_bytesTotal;
    std::uint64_t m_bytesCopied;
    StageT m_databases;
    StageT m_formats;
    StageT m_languages;
    // The stages the switch replaces files of, and the staged set's name.
    std::vector<restorestaging::SwitchStageT> m_switch;
    std::u16string m_setFile;
    std::vector<std::u16string> m_notRestored;
};
