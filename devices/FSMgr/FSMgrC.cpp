#include "devices/FSMgr/FSMgrC.h"

#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "platform/FindFileC.h"
#include "platform/Text.h"

#include <mutex>
#include <string>

namespace
{
const char* const FSMGR_SOURCE = "devices/FSMgr/FSMgrC.cpp";
const char* const FSMGR_CATEGORY = "FSMgrC";

// Platform path buffers: folder + "\*" within 261 characters, folder + "\" +
// name within 517; a file name of at most 255 characters.
const size_t FOLDER_MAX = 259;
const size_t LISTABLE_MAX = 258;
const size_t FILE_NAME_MAX = 255;
const size_t ENTRY_PATH_MAX = 517;

std::u16string_view view(const char16_t* text)
{
    return text == nullptr ? std::u16string_view() : std::u16string_view(text);
}

std::u16string join(std::u16string_view folder, std::u16string_view name)
{
    std::u16string path(folder);
    if (path.empty() || path.back() != u'\\')
        path += u'\\';
    path += name;
    return path;
}

std::string narrow(std::u16string_view text)
{
    return plat::wideToAnsi(text);
}
} // namespace

FSMgrC* FSMgrC::getInstance()
{
    static std::once_flag s_once;
    static FSMgrC* s_instance = nullptr;
    std::call_once(s_once, [] {
        s_instance = new FSMgrC();
        FSMgrIC::install(s_instance);
    });
    // A test may have put a double in the slot; the real manager comes back
    // when it is asked for by name.
    if (FSMgrIC::instance() == nullptr)
        FSMgrIC::install(s_instance);
    return s_instance;
}

// ---- path table ---------------------------------------------------------------

const char16_t* FSMgrC::getRootPath() { return u"\\"; }
const char16_t* FSMgrC::getInternalMemoryPath() { return u"\\Internal Memory"; }
const char16_t* FSMgrC::getRemovableMemoryPath()
{
    return m_exportInternal.load() != 0 ? u"\\Internal Memory" : u"\\Hard Disk";
}
const char16_t* FSMgrC::getRamDiskPath() { return u"\\Internal Memory\\Temp"; }
const char16_t* FSMgrC::getWorkingPath() { return u"\\Working"; }
const char16_t* FSMgrC::getSystemPath() { return u"\\Internal Memory\\System"; }
const char16_t* FSMgrC::getDbgPath() { return u"\\Internal Memory\\System"; }
const char16_t* FSMgrC::getLanguagePath() { return u"\\Internal Memory\\System"; }
const char16_t* FSMgrC::getFormatsFilePath() { return u"\\Internal Memory\\Formats"; }
const char16_t* FSMgrC::getDatabasePath() { return u"\\Internal Memory\\DB"; }
const char16_t* FSMgrC::getKeyFilePath() { return u"\\Hard Disk\\System"; }
const char16_t* FSMgrC::getApplDataPath() { return u"\\Application Data"; }
const char16_t* FSMgrC::getBitmapPath() { return u"\\Application Data"; }
const char16_t* FSMgrC::getWindowsPath() { return u"\\Application Data"; }

// ---- operations -----------------------------------------------------------------

void FSMgrC::setExpInternal(bool on)
{
    m_exportInternal.store(on ? 1 : 0);
}

bool FSMgrC::isExpInternal()
{
    return m_exportInternal.load() != 0;
}

short FSMgrC::hasExtMemFolder()
{
    if (isExpInternal() || plat::isDirectory(u"\\Hard Disk"))
        return RC_OK;
    return RC_FAILED;
}

short FSMgrC::makeDir(const char16_t* folder)
{
    if (folder == nullptr)
        return RC_FAILED;
    plat::Rc rc = plat::createDirectory(folder);
    return rc == plat::Rc::Ok || rc == plat::Rc::Exists ? RC_OK : RC_FAILED;
}

short FSMgrC::fileExist(const char16_t* folder, const char16_t* name)
{
    std::u16string_view dir = view(folder);
    std::u16string_view file = view(name);
    if (folder == nullptr || name == nullptr || dir.size() >= FOLDER_MAX || file.size() > FILE_NAME_MAX ||
        !plat::isDirectory(dir))
        return RC_INVALID;
    plat::FindFileC find;
    plat::FindDataT data;
    if (find.findFirst(join(dir, file), data) != plat::Rc::Ok)
        return RC_FAILED;
    find.close();
    return RC_OK;
}

short FSMgrC::fileExistExInf(const char16_t* path)
{
    if (path == nullptr)
        return RC_FAILED;
    plat::FindFileC find;
    plat::FindDataT data;
    if (find.findFirst(path, data) != plat::Rc::Ok)
        return RC_FAILED;
    find.close();
    return RC_OK;
}

short FSMgrC::fileSize(const char16_t* path, long* size)
{
    if (size != nullptr)
        *size = 0;
    if (path == nullptr)
        return RC_INVALID;
    uint32_t attributes = 0;
    if (plat::getAttributes(path, attributes) != plat::Rc::Ok)
        return RC_INVALID;
    uint64_t bytes = 0;
    if ((attributes & plat::FA_DIRECTORY) == 0 && plat::getFileSize(path, bytes) != plat::Rc::Ok)
        return RC_INVALID;
    if (size != nullptr)
        *size = long(uint32_t(bytes)); // the low 32 bits, as the platform reports them
    return RC_OK;
}

short FSMgrC::deleteFile(const char16_t* path, bool clearAttributes)
{
    if (path == nullptr)
        return RC_INVALID;
    if (clearAttributes)
    {
        plat::Rc rc = plat::setAttributes(path, plat::FA_NORMAL);
        if (rc == plat::Rc::NotFound)
            return RC_INVALID;
        if (rc != plat::Rc::Ok)
        {
            reportError("In FSMgrC::deleteFile, SetFileAttributesW error,", rc);
            return RC_ATTRIBUTES;
        }
    }
    plat::Rc rc = plat::deleteFile(path);
    if (rc != plat::Rc::Ok)
    {
        reportError("In FSMgrC::deleteFile,delete file error.", rc);
        return RC_FAILED;
    }
    plat::debugOutput(FSMGR_SOURCE, FSMGR_CATEGORY, "file: %s has been deleted.\n", narrow(path).c_str());
    return RC_OK;
}

short FSMgrC::removeDirectory(const char16_t* folder, bool keepFolder)
{
    if (folder == nullptr)
        return RC_INVALID;
    return removeTree(folder, keepFolder, false);
}

short FSMgrC::clearFolder(const char16_t* folder)
{
    if (folder == nullptr)
        return RC_INVALID;
    return removeTree(folder, true, true);
}

short FSMgrC::clearFolderExcept(const char16_t* folder, std::u16string_view kept)
{
    if (folder == nullptr)
        return RC_INVALID;
    const std::u16string_view base(folder);
    if (base.size() > LISTABLE_MAX)
        return RC_INVALID;
    auto sameName = [kept](std::u16string_view name) {
        if (name.size() != kept.size())
            return false;
        for (std::size_t i = 0; i < name.size(); ++i)
        {
            const char16_t a = name[i] >= u'A' && name[i] <= u'Z' ? char16_t(name[i] + 32) : name[i];
            const char16_t b = kept[i] >= u'A' && kept[i] <= u'Z' ? char16_t(kept[i] + 32) : kept[i];
            if (a != b)
                return false;
        }
        return true;
    };
    plat::FindFileC find;
    plat::FindDataT data;
    if (find.findFirst(join(base, u"*"), data) != plat::Rc::Ok)
        return RC_OK; // nothing listed is nothing to clear
    short rc = RC_OK;
    do
    {
        if (sameName(data.name))
            continue;
        const std::u16string entry = join(base, data.name);
        if (entry.size() > ENTRY_PATH_MAX)
        {
            rc = RC_FAILED;
            continue;
        }
        // A link goes as a link, never followed.
        if ((data.attributes & plat::FA_DIRECTORY) != 0 && (data.attributes & plat::FA_REPARSE_POINT) == 0)
        {
            if (removeTree(entry, false, true) != RC_OK)
                rc = RC_FAILED;
            continue;
        }
        if ((data.attributes & plat::FA_READONLY) != 0 && (data.attributes & plat::FA_REPARSE_POINT) == 0)
            plat::setAttributes(entry, plat::FA_NORMAL);
        const plat::Rc del = plat::deleteFile(entry);
        if (del != plat::Rc::Ok)
        {
            reportError("FSMgrC::removeDirectory:", del);
            rc = RC_FAILED;
        }
    } while (find.findNext(data) == plat::Rc::Ok);
    find.close();
    return rc;
}

short FSMgrC::removeTree(std::u16string_view folder, bool keepFolder, bool lenient)
{
    if (folder.size() > LISTABLE_MAX)
        return RC_INVALID;

    plat::FindFileC find;
    plat::FindDataT data;
    plat::Rc rc = find.findFirst(join(folder, u"*"), data);
    // The platform's listing never shows "." and "..", so an empty folder
    // lists as nothing found; that is a listing, not a failure.
    bool empty = rc == plat::Rc::NotFound && plat::isDirectory(folder);
    if (rc != plat::Rc::Ok && !empty && !lenient)
    {
        reportError("FSMgrC::removeDirectory:", rc);
        return RC_INVALID;
    }

    bool left = false; // an entry that stays (lenient clearing goes on past it)
    if (rc == plat::Rc::Ok)
    {
        do
        {
            std::u16string entry = join(folder, data.name);
            if (entry.size() > ENTRY_PATH_MAX)
            {
                left = true;
                continue;
            }
            // A link goes as a link: following it would delete what it points
            // to (a link to ".." would empty the parent).
            if ((data.attributes & plat::FA_DIRECTORY) != 0 && (data.attributes & plat::FA_REPARSE_POINT) == 0)
            {
                if (removeTree(entry, false, lenient) != RC_OK)
                    left = true;
                continue;
            }
            if ((data.attributes & plat::FA_READONLY) != 0 && (data.attributes & plat::FA_REPARSE_POINT) == 0)
                plat::setAttributes(entry, plat::FA_NORMAL);
            plat::Rc del = plat::deleteFile(entry);
            if (del != plat::Rc::Ok)
            {
                reportError("FSMgrC::removeDirectory:", del);
                find.close();
                return RC_FAILED;
            }
        } while (find.findNext(data) == plat::Rc::Ok);
        find.close();
    }

    if (left && !lenient)
        return RC_FAILED;
    if (keepFolder)
    {
        // Cleared only when nothing is left in it.
        plat::FindFileC check;
        if (check.findFirst(join(folder, u"*"), data) == plat::Rc::Ok)
        {
            plat::debugOutput(FSMGR_SOURCE, FSMGR_CATEGORY, "Dir: %s could not be emptied.\n", narrow(folder).c_str());
            return RC_FAILED;
        }
        return RC_OK;
    }
    plat::Rc removed = plat::removeDirectory(folder);
    if (removed != plat::Rc::Ok)
    {
        reportError("FSMgrC::removeDirectory:", removed);
        return RC_FAILED;
    }
    plat::debugOutput(FSMGR_SOURCE, FSMGR_CATEGORY, "Dir: %s has been deleted.\n", narrow(folder).c_str());
    return RC_OK;
}

int FSMgrC::reportError(const char* label, plat::Rc rc)
{
    int code = int(rc);
    plat::debugOutput(FSMGR_SOURCE, FSMGR_CATEGORY, "%s failed with error %d: %s\n", label, code, plat::rcName(rc));
    return code;
}
