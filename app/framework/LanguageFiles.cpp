#include "app/framework/LanguageFiles.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "app/framework/DevFacade.h"
#include "app/framework/FixStringT.h"
#include "app/framework/PackageC.h"
#include "app/framework/UiResourcesC.h"
#include "platform/FileC.h"

namespace {
constexpr std::uint32_t CHUNK = 1000;
constexpr std::uint32_t COUNT_CHUNK = 64u * 1024u;
constexpr std::uint32_t MAX_NAME = 32;
constexpr std::uint32_t MAX_NUMBER_TEXT = 12;
constexpr std::uint32_t LANGUAGEFILES_FOLDER_SIZE = 256;

bool openForReading(const char* path, plat::FileC& file)
{
    if (path == nullptr)
        return false;
    char16_t wide[LANGUAGEFILES_FOLDER_SIZE + 4];
    if (narrowToWideN(wide, sizeof wide / sizeof wide[0], path) == nullptr)
        return false;
    return file.open(wide, plat::FileAccessT::Read, plat::FileCreateT::OpenExisting) == plat::Rc::Ok;
}

// runs decimal runs separated by points, ending at the end of the text; an
// empty run reads 0; each number accumulates in 16 bits as the file's
// readers always did.
bool parseNumbers(const std::uint8_t* text, std::uint32_t length, int runs, std::int16_t* out[])
{
    if (length > MAX_NUMBER_TEXT)
        length = MAX_NUMBER_TEXT;
    int run = 0;
    std::uint16_t value = 0;
    for (std::uint32_t i = 0; i < length; ++i) {
        const std::uint8_t c = text[i];
        if (c == '.') {
            *out[run] = static_cast<std::int16_t>(value);
            value = 0;
            if (++run >= runs)
                return false;
        } else if (c >= '0' && c <= '9') {
            value = static_cast<std::uint16_t>(value * 10 + (c - '0'));
        } else {
            return false;
        }
    }
    *out[run] = static_cast<std::int16_t>(value);
    return run == runs - 1;
}

void folderNarrow(const char16_t* folder, const char* fallback, char* buffer)
{
    buffer[0] = 0;
    // The device services answer an empty path while their file-system
    // manager is missing; the instrument's own folder stands in then.
    if (folder == nullptr || folder[0] == 0 || !wideToNarrowN(buffer, LANGUAGEFILES_FOLDER_SIZE, folder)) {
        std::strncpy(buffer, fallback, LANGUAGEFILES_FOLDER_SIZE - 1);
        buffer[LANGUAGEFILES_FOLDER_SIZE - 1] = 0;
    }
}
} // namespace

std::uint32_t getFileSize(const char* path)
{
    plat::FileC file;
    if (!openForReading(path, file))
        return 0;
    // Counted in large reads: a language file is some 200 KB, and the scan
    // of the folder at each start counted it in 1000-byte reads.
    std::unique_ptr<std::uint8_t[]> chunk(new (std::nothrow) std::uint8_t[COUNT_CHUNK]);
    if (!chunk)
        return 0;
    std::uint32_t total = 0;
    while (true) {
        std::size_t got = 0;
        if (file.read(chunk.get(), COUNT_CHUNK, got) != plat::Rc::Ok || got == 0)
            break;
        total += static_cast<std::uint32_t>(got);
        // Past the largest file taken, counting further serves nobody.
        if (total > MAX_LANGUAGE_FILE_SIZE)
            break;
    }
    return total;
}

std::uint8_t* readWholeFile(const char* path, std::uint32_t& length)
{
    length = 0;
    plat::FileC file;
    if (!openForReading(path, file))
        return nullptr;
    // One open for the size and the bytes: a start reads each language file
    // of the folder and the chosen one again, and counting by reading it
    // first doubled both the opens and the bytes read.
    std::uint64_t size = 0;
    if (file.size(size) != plat::Rc::Ok || size == 0)
        return nullptr;
    if (size > MAX_LANGUAGE_FILE_SIZE) {
        length = MAX_LANGUAGE_FILE_SIZE + 1;
        return nullptr;
    }
    const auto wanted = static_cast<std::uint32_t>(size);
    std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[wanted]);
    if (!block)
        return nullptr;
    std::uint32_t at = 0;
    while (at < wanted) {
        std::size_t got = 0;
        if (file.read(block.get() + at, wanted - at, got) != plat::Rc::Ok || got == 0)
            break;
        at += static_cast<std::uint32_t>(got);
    }
    if (at == 0)
        return nullptr;
    length = at;
    return block.release();
}

std::uint32_t readFileInto(const char* path, std::uint8_t* buffer, std::uint32_t length)
{
    if (buffer == nullptr)
        return 0;
    plat::FileC file;
    if (!openForReading(path, file))
        return 0;
    std::uint32_t at = 0;
    std::uint8_t chunk[CHUNK];
    while (true) {
        std::size_t got = 0;
        // The whole chunks that fit go straight into the buffer in one read;
        // only the last, which may not fit, goes through the chunk.
        const std::uint32_t whole = (length - at) / CHUNK * CHUNK;
        if (whole > 0) {
            if (file.read(buffer + at, whole, got) != plat::Rc::Ok || got == 0)
                break;
            at += static_cast<std::uint32_t>(got);
            continue;
        }
        if (file.read(chunk, sizeof chunk, got) != plat::Rc::Ok || got == 0)
            break;
        if (got > length - at)
            break;
        std::memcpy(buffer + at, chunk, got);
        at += static_cast<std::uint32_t>(got);
    }
    return at;
}

bool readLanguageFileInfo(const char* path, char* name, std::int16_t* fwMain, std::int16_t* fwSub,
                          std::int16_t* fwSpecial, std::int16_t* fwBuild, std::int16_t* major, std::int16_t* minor)
{
    if (path == nullptr)
        return false;
    std::uint32_t got = 0;
    std::uint8_t* block = readWholeFile(path, got);
    if (block == nullptr)
        return false;
    const bool answer = languageImageInfo(block, got, name, fwMain, fwSub, fwSpecial, fwBuild, major, minor);
    delete[] block;
    return answer;
}

namespace {
// The information of a language image the resources are attached to.
bool readInfo(const UiResourcesC& resources, char* name, std::int16_t* fwMain, std::int16_t* fwSub,
              std::int16_t* fwSpecial, std::int16_t* fwBuild, std::int16_t* major, std::int16_t* minor)
{
    bool answer = true;
    const std::uint8_t* item = nullptr;
    std::uint32_t length = 0;
    if (name != nullptr) {
        resources.getLanguageName(item, length);
        if (item != nullptr) {
            const std::uint32_t n = length < MAX_NAME ? length : MAX_NAME;
            std::memcpy(name, item, n);
            name[n] = 0;
        }
    }
    if (fwMain != nullptr && fwSub != nullptr && fwSpecial != nullptr && fwBuild != nullptr) {
        *fwMain = *fwSub = *fwSpecial = *fwBuild = 0;
        item = nullptr;
        length = 0;
        resources.getLanguageVersion(item, length);
        std::int16_t* out[4] = {fwMain, fwSub, fwSpecial, fwBuild};
        if (item != nullptr && !parseNumbers(item, length, 4, out))
            answer = false;
    }
    if (major != nullptr && minor != nullptr) {
        *major = *minor = 0;
        item = nullptr;
        length = 0;
        resources.getLanguageItem3(item, length);
        std::int16_t* out[2] = {major, minor};
        if (item != nullptr && !parseNumbers(item, length, 2, out))
            answer = false;
    }
    return answer;
}
} // namespace

bool languageImageInfo(const std::uint8_t* image, std::uint32_t imageLength, char* name, std::int16_t* fwMain,
                       std::int16_t* fwSub, std::int16_t* fwSpecial, std::int16_t* fwBuild, std::int16_t* major,
                       std::int16_t* minor)
{
    UiResourcesC* resources = new (std::nothrow) UiResourcesC();
    if (resources == nullptr)
        return false;
    resources->attach(const_cast<std::uint8_t*>(image), imageLength);
    const bool answer = readInfo(*resources, name, fwMain, fwSub, fwSpecial, fwBuild, major, minor);
    delete resources;
    return answer;
}

LanguageFileStateT checkLanguageImage(const std::uint8_t* image, std::uint32_t imageLength)
{
    // A package begins with its four-byte mark: a file too short to hold it
    // is no file of another kind, only one cut short.
    if (image == nullptr || imageLength < 4)
        return LANGUAGE_FILE_DAMAGED;
    if (!PackageC::isPackage(image))
        return LANGUAGE_FILE_FOREIGN;
    if (imageLength < PackageC::getSizeOfPackageHeader())
        return LANGUAGE_FILE_DAMAGED;
    UiResourcesC check;
    check.attach(const_cast<std::uint8_t*>(image), imageLength);
    if (!check.isValid())
        return LANGUAGE_FILE_DAMAGED;
    // Read from the resources just checked: no second attach.
    char name[MAX_NAME + 1] = {};
    std::int16_t fw[4] = {0, 0, 0, 0};
    return readInfo(check, name, &fw[0], &fw[1], &fw[2], &fw[3], nullptr, nullptr) ? LANGUAGE_FILE_WHOLE
                                                                                  : LANGUAGE_FILE_DAMAGED;
}

LanguageFileStateT checkLanguageFile(const char* path)
{
    std::uint32_t got = 0;
    std::uint8_t* block = readWholeFile(path, got);
    if (block == nullptr)
        return LANGUAGE_FILE_DAMAGED;
    const LanguageFileStateT state = checkLanguageImage(block, got);
    delete[] block;
    return state;
}

void getLanguageFolderNarrow(char* buffer)
{
    folderNarrow(devGetLanguagePath(), "\\Internal Memory\\System", buffer);
}

void getWindowsFolderNarrow(char* buffer)
{
    folderNarrow(devGetWindowsPath(), "\\Application Data", buffer);
}
