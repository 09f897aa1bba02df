#pragma once
#include "devices/FSMgr/FSMgrIC.h"
#include "platform/InstrumentRoot.h"

#include <atomic>
#include <string_view>

// The file-system manager: the fixed folder layout of the instrument and a
// few file operations that answer result codes instead of platform errors.
// Created on first use, installed as the file-system provider and never
// freed. Its only state is the export-to-internal switch.
class FSMgrC : public FSMgrIC
{
public:
    // Result codes of its own operations.
    static constexpr short RC_OK = 0;
    static constexpr short RC_INVALID = 2;
    static constexpr short RC_ATTRIBUTES = 4;
    static constexpr short RC_FAILED = 26;

    static FSMgrC* getInstance();

    const char16_t* getRootPath() override;
    const char16_t* getInternalMemoryPath() override;
    const char16_t* getRemovableMemoryPath() override;
    const char16_t* getRamDiskPath() override;
    const char16_t* getWorkingPath() override;
    const char16_t* getSystemPath() override;
    const char16_t* getDbgPath() override;
    const char16_t* getLanguagePath() override;
    const char16_t* getFormatsFilePath() override;
    const char16_t* getDatabasePath() override;
    const char16_t* getKeyFilePath() override;
    const char16_t* getApplDataPath() override;
    const char16_t* getBitmapPath() override;
    const char16_t* getWindowsPath() override;

    void setExpInternal(bool on) override;
    bool isExpInternal() override;
    bool isExportInternal() { return isExpInternal(); }
    short hasExtMemFolder() override;
    short makeDir(const char16_t* folder) override;
    short fileExist(const char16_t* folder, const char16_t* name) override;
    short fileExistExInf(const char16_t* path) override;
    short fileSize(const char16_t* path, long* size) override;
    short deleteFile(const char16_t* path, bool clearAttributes) override;
    short removeDirectory(const char16_t* folder, bool keepFolder) override;

    // Removes everything inside the folder and keeps it; a sub-folder that
    // cannot be listed counts as empty, so removing it is still tried.
    short clearFolder(const char16_t* folder);
    // The same, but the entry of that name directly in the folder stays with
    // everything in it (names compared without case, as the instrument does).
    short clearFolderExcept(const char16_t* folder, std::u16string_view kept);

    // Traces "<label> failed with error <code>: <text>" and answers the code.
    int reportError(const char* label, plat::Rc rc);

private:
    FSMgrC() = default;
    ~FSMgrC() override = default;

    // The walk behind removeDirectory and clearFolder. lenient: a folder
    // that cannot be listed is empty, and sub-folders are removed the same way.
    short removeTree(std::u16string_view folder, bool keepFolder, bool lenient);

    std::atomic<int> m_exportInternal{0};
};
