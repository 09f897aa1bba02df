#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/data/transfer/ExportStatusRunC.h"
#include "app/framework/UserDialogAdgC.h"
#include "platform/FolderCopyC.h"

class DamApplC;

// Copies format files of the formats folder into the chosen folder: the
// one format the export dialog handed over (by its index in the format
// list), or every "*.FRT" file with a question for each file that is there
// already. A target is replaced whole by the platform's copy or stays as
// it was.
class DamExpFrtStsDlgC : public UserDialogAdgC
{
public:
    static constexpr TEXT_ID SUFFIX_TEXT = 7946;
    static constexpr std::int16_t KIND_USER_FORMATS = 5;
    static constexpr std::int32_t EXPORT_DIALOG_ARGUMENT = 0;

    // allFiles: every format file; otherwise the handed-over format as
    // name.extension.
    DamExpFrtStsDlgC(DamApplC& application, bool allFiles, const char16_t* extension, const char16_t* name);
    ~DamExpFrtStsDlgC() override;
    DamExpFrtStsDlgC(const DamExpFrtStsDlgC&) = delete;
    DamExpFrtStsDlgC& operator=(const DamExpFrtStsDlgC&) = delete;

    void activate() override;
    void deactivate() override;
    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    void listFormatFiles();
    void startExport();
    void nextFile();
    void copyFormatFile();
    void runSteps();
    void stepOnce();
    CommandC* onEndTimer();

    ExportStatusRunC& run() { return m_run; }
    const ExportStatusRunC& run() const { return m_run; }
    const std::vector<std::u16string>& getFileList() const { return m_files; }
    const std::u16string& getSourceName() const { return m_sourceName; }
    const std::u16string& getTargetName() const { return m_targetName; }
    std::int32_t getOverwriteAnswer() const { return m_answer; }
    int getCopied() const { return m_copied; }

private:
    // The entry at the index: its question when the file exists, then the copy.
    void handleEntry();

    DamApplC& m_application;
    bool m_allFiles;
    std::u16string m_name;
    std::u16string m_extension;
    std::u16string m_sourceName;
    std::u16string m_targetName;
    std::u16string m_targetFolder;
    std::vector<std::u16string> m_files;
    std::size_t m_index;
    std::size_t m_stepCount;
    std::int32_t m_answer;
    int m_copied;
    ExportStatusRunC m_run;
    // The formats folder and the target folder, opened once per run.
    plat::FolderCopyC m_folders;
};
