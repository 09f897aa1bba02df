#pragma once
#include "devices/interface/ProviderSlot.h"

// The file-system manager: the fixed folder layout and a few file
// operations with result codes. Paths are 16-bit texts; the path getters
// answer constant texts the caller must not change or free.
class FSMgrIC
{
public:
    virtual ~FSMgrIC() = default;

    virtual const char16_t* getRootPath() = 0;
    virtual const char16_t* getInternalMemoryPath() = 0;
    virtual const char16_t* getRemovableMemoryPath() = 0;
    virtual const char16_t* getRamDiskPath() = 0;
    virtual const char16_t* getWorkingPath() = 0;
    virtual const char16_t* getSystemPath() = 0;
    virtual const char16_t* getDbgPath() = 0;
    virtual const char16_t* getLanguagePath() = 0;
    virtual const char16_t* getFormatsFilePath() = 0;
    virtual const char16_t* getDatabasePath() = 0;
    virtual const char16_t* getKeyFilePath() = 0;
    virtual const char16_t* getApplDataPath() = 0;
    virtual const char16_t* getBitmapPath() = 0;
    virtual const char16_t* getWindowsPath() = 0;

    virtual void setExpInternal(bool on) = 0;
    virtual bool isExpInternal() = 0;
    virtual short hasExtMemFolder() = 0;
    virtual short makeDir(const char16_t* folder) = 0;
    virtual short fileExist(const char16_t* folder, const char16_t* name) = 0;
    virtual short fileExistExInf(const char16_t* path) = 0;
    virtual short fileSize(const char16_t* path, long* size) = 0;
    virtual short deleteFile(const char16_t* path, bool clearAttributes) = 0;
    virtual short removeDirectory(const char16_t* folder, bool keepFolder) = 0;

    DUNV_PROVIDER_SLOT(FSMgrIC)
};
