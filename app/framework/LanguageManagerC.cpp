/*
 * Finds the installed language files, keeps a sorted list of the whole ones, picks one and loads
 * its image into the user interface resources. getInstance scans the folder once;
 * loadSelectedLanguage then gets the choice from getSelectedLanguage, and loadImage has readImage
 * check the file before the resources take the block. The manager owns that block and must keep it
 * as long as the resources point into it. A scan rebuilds the list and resets m_current but leaves
 * the loaded image alone, so ids and list positions hold only until the next scan.
 */
#include "app/framework/LanguageManagerC.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "app/framework/DevFacade.h"
#include "platform/DebugOutput.h"
#include "app/framework/FixStringT.h"
#include "app/framework/LanguageFiles.h"
#include "app/framework/LanguageInterfaceImplC.h"
#include "app/framework/StatusSettingsC.h"
#include "app/framework/UiResourcesC.h"
#include "app/graphics/DisplayContextC.h"
#include "app/framework/UiServices.h"
#include "platform/FindFileC.h"
#include "platform/Text.h"

namespace {
// Must not exceed LanguageDescT::PATH_SIZE: joinPath writes up to this many bytes into a
// descriptor's path, and isLanguageInUse copies this many out of one.
constexpr unsigned LANGUAGEMANAGER_FOLDER_SIZE = 256;
constexpr unsigned SYSTEM_LANGUAGE_SIZE = DEV_SYSTEM_LANGUAGE_SIZE;
constexpr const char* TRACE_CATEGORY = "LANGUAGE";

bool equalsNoCase(const char* a, const char* b)
{
    return plat::equalsNoCase(plat::ansiToWide(a), plat::ansiToWide(b));
}

// Folder + "\" + name within the 256 bytes of a path; false when too long.
bool joinPath(const char* folder, const char* name, char* path)
{
    const std::size_t folderLength = std::strlen(folder);
    const std::size_t nameLength = std::strlen(name);
    // Leaves room for the closing 0: a folder of 200 characters takes a name of 54, which fills
    // all 256 bytes, but not one of 55.
    if (folderLength + 1 + nameLength >= LANGUAGEMANAGER_FOLDER_SIZE)
        return false;
    std::memcpy(path, folder, folderLength);
    path[folderLength] = '\\';
    std::memcpy(path + folderLength + 1, name, nameLength + 1);
    return true;
}

std::u16string searchPattern(const char* folder)
{
    char16_t wide[LANGUAGEMANAGER_FOLDER_SIZE + 8];
    narrowToWideN(wide, LANGUAGEMANAGER_FOLDER_SIZE, folder);
    return std::u16string(wide) + u"\\*.lay";
}
} // namespace

LanguageManagerC* LanguageManagerC::s_instance = nullptr;

LanguageManagerC* LanguageManagerC::getInstance()
{
    if (s_instance == nullptr) {
        s_instance = new LanguageManagerC();
        s_instance->scanLanguageFolder();
        s_instance->m_interface = new LanguageInterfaceImplC();
    }
    return s_instance;
}

void LanguageManagerC::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

LanguageManagerC::LanguageManagerC() : m_image(nullptr), m_imageLength(0), m_interface(nullptr)
{
}

LanguageManagerC::~LanguageManagerC()
{
    // The resources must not keep pointing into the image freed here.
    if (getUiResourceImage() == m_image && m_image != nullptr)
        loadUiResources(nullptr, 0);
    delete[] m_image;
    if (m_interface != nullptr)
        m_interface->deleteLanguageHelper();
    delete m_interface;
}

// Turns one found file into a descriptor. On false desc is untouched, so the scan simply passes
// the file over.
bool LanguageManagerC::describe(const char* folder, const char16_t* fileName, LanguageDescT& desc)
{
    char name[LANGUAGEMANAGER_FOLDER_SIZE];
    if (!wideToNarrowN(name, sizeof name, fileName))
        return false;
    char path[LANGUAGEMANAGER_FOLDER_SIZE];
    if (!joinPath(folder, name, path))
        return false;
    // A file that is not a whole language file (empty, cut short, random
    // bytes) is not offered: loaded, it would fail or show garbled texts.
    std::uint32_t length = 0;
    std::uint8_t* image = readImage(path, length, false);
    if (image == nullptr) {
        // insert reports true only for a path not yet in the set, so rescans do not repeat the
        // warning. loadSelectedLanguage later takes the name of a damaged file from the same set.
        if (m_toldDamaged.insert(path).second)
            plat::userWarning("the language file %s is damaged (empty, cut short or not a language file): not offered",
                              path);
        return false;
    }
    // Name and version come from the image just checked: every start scans
    // the folder, and reading each file again cost as much as the check.
    char languageName[LanguageDescT::NAME_SIZE] = {};
    std::int16_t fw[4] = {0, 0, 0, 0};
    const bool described =
        languageImageInfo(image, length, languageName, &fw[0], &fw[1], &fw[2], &fw[3], nullptr, nullptr);
    delete[] image;
    if (!described)
        return false;
    desc = LanguageDescT();
    desc.setName(languageName);
    desc.setPath(path);
    desc.firmwareMain = fw[0];
    desc.firmwareSub = fw[1];
    return true;
}

void LanguageManagerC::insertSorted(const LanguageDescT& desc)
{
    auto at = m_list.begin();
    // Plain byte order, so capitals come before small letters. Among equal names the new entry
    // goes in front.
    while (at != m_list.end() && std::strcmp(at->name, desc.name) < 0)
        ++at;
    m_list.insert(at, desc);
}

void LanguageManagerC::scanLanguageFolder()
{
    m_list.clear();
    // The empty descriptor has id -1, which makes getSelectedLanguage search again. Its empty path
    // ends setCurrentLanguage before the device is written, so the configured language survives
    // the scan.
    setCurrentLanguage(LanguageDescT());
    char folder[LANGUAGEMANAGER_FOLDER_SIZE];
    getLanguageFolderNarrow(folder);
    plat::FindFileC find;
    plat::FindDataT data;
    if (find.findFirst(searchPattern(folder), data) == plat::Rc::Ok) {
        do {
            LanguageDescT desc;
            if (describe(folder, data.name.c_str(), desc))
                insertSorted(desc);
        } while (find.findNext(data) == plat::Rc::Ok);
    }
    find.close();
    // Numbered only after the last insertion, because each one shifts the entries behind it.
    for (std::size_t i = 0; i < m_list.size(); ++i)
        m_list[i].id = static_cast<std::int16_t>(i);
    if (!m_list.empty()) {
        devSetStatus(STATUS_LANGUAGE_COUNT, static_cast<short>(m_list.size()));
        return;
    }
    char windows[LANGUAGEMANAGER_FOLDER_SIZE];
    getWindowsFolderNarrow(windows);
    plat::FindFileC builtin;
    LanguageDescT desc;
    // Reached only with an empty list, and only the first .lay file found in this folder is tried.
    if (builtin.findFirst(searchPattern(windows), data) == plat::Rc::Ok && describe(windows, data.name.c_str(), desc)) {
        desc.id = 0;
        desc.fromSystemFolder = 1;
        m_list.push_back(desc);
    } else {
        showNoLanguageFiles();
    }
    // The status counts files of the language folder only, so it is 0 even when the built-in
    // language is in the list.
    devSetStatus(STATUS_LANGUAGE_COUNT, 0);
}

void LanguageManagerC::getLanguageList(std::vector<LanguageDescT>& list, bool rescan)
{
    list.clear();
    if (rescan)
        scanLanguageFolder();
    list.insert(list.end(), m_list.begin(), m_list.end());
}

// Each criterion set in the key searches the whole list again, and the last one set decides the
// answer. An earlier match narrows the next search to entries with the same name or path, but an
// earlier miss does not block it: an unknown id 9 with the name English still finds English. key
// and found must be different objects, because found is cleared before key is read.
bool LanguageManagerC::findLanguage(const LanguageDescT& key, LanguageDescT& found, bool rescan)
{
    found.clear();
    if (rescan)
        scanLanguageFolder();
    const LanguageDescT* match = nullptr;
    bool answer = false;
    bool anyCriterion = false;
    if (key.id != -1) {
        anyCriterion = true;
        match = nullptr;
        for (const LanguageDescT& desc : m_list) {
            if (desc.id == key.id) {
                match = &desc;
                break;
            }
        }
        answer = match != nullptr;
    }
    if (key.name[0] != 0) {
        const LanguageDescT* previous = match;
        anyCriterion = true;
        match = nullptr;
        for (const LanguageDescT& desc : m_list) {
            if (equalsNoCase(desc.name, key.name) &&
                (previous == nullptr || std::strcmp(desc.name, previous->name) == 0)) {
                match = &desc;
                break;
            }
        }
        answer = match != nullptr;
    }
    if (key.path[0] != 0) {
        const LanguageDescT* previous = match;
        anyCriterion = true;
        match = nullptr;
        for (const LanguageDescT& desc : m_list) {
            if (equalsNoCase(desc.path, key.path) &&
                (previous == nullptr || std::strcmp(desc.path, previous->path) == 0)) {
                match = &desc;
                break;
            }
        }
        answer = match != nullptr;
    }
    // A freshly constructed key, with id -1 and empty texts, asks for nothing; a cleared one has
    // id 0 and asks for the first entry.
    if (!anyCriterion)
        return false;
    if (answer)
        found = *match;
    return answer;
}

bool LanguageManagerC::getSelectedLanguage(LanguageDescT& selected)
{
    // A choice already made wins. Otherwise the configured file is tried, then the name english,
    // then the first entry of the list.
    if (m_current.id != -1) {
        selected = m_current;
        return true;
    }
    bool answer = false;
    char configured[SYSTEM_LANGUAGE_SIZE];
    std::memset(configured, 0, sizeof configured);
    if (devGetSystemLanguage(configured) == 0 && configured[0] != 0) {
        configured[SYSTEM_LANGUAGE_SIZE - 1] = 0;
        char folder[LANGUAGEMANAGER_FOLDER_SIZE];
        getLanguageFolderNarrow(folder);
        LanguageDescT key;
        // The key's id stays -1, so the path alone decides.
        if (joinPath(folder, configured, key.path)) {
            LanguageDescT found;
            answer = findLanguage(key, found, false);
            m_current = found;
        }
    }
    if (!answer) {
        LanguageDescT key;
        key.setName("english");
        LanguageDescT found;
        answer = findLanguage(key, found, false);
        m_current = found;
    }
    if (!answer) {
        LanguageDescT key;
        key.id = 0;
        LanguageDescT found;
        answer = findLanguage(key, found, false);
        m_current = found;
    }
    selected = m_current;
    return answer;
}

// Keeps the descriptor in every case, even when the answer is false, but gives the device only the
// file name: a path ending in \System\de.lay stores de.lay. Without a name behind the last
// backslash nothing is stored.
bool LanguageManagerC::setCurrentLanguage(const LanguageDescT& language)
{
    m_current = language;
    const char* slash = std::strrchr(m_current.path, '\\');
    if (m_current.path[0] == 0 || slash == nullptr || slash[1] == 0)
        return false;
    char fileName[LanguageDescT::PATH_SIZE];
    std::strncpy(fileName, slash + 1, sizeof fileName - 1);
    fileName[sizeof fileName - 1] = 0;
    return devSetSystemLanguage(fileName) == 0;
}

// On success the caller owns the block and frees it with delete[]; on any refusal length is 0. The
// scan passes trace as false because describe gives its own warning.
std::uint8_t* LanguageManagerC::readImage(const char* path, std::uint32_t& length, bool trace)
{
    length = 0;
    std::uint32_t got = 0;
    std::uint8_t* block = readWholeFile(path, got);
    if (block == nullptr) {
        if (trace)
            plat::debugOutput("LanguageManagerC", TRACE_CATEGORY, "language file %s is %s: not loaded", path,
                              got == 0 ? "empty or cannot be read" : "too large");
        return nullptr;
    }
    // A damaged file (cut short, or not a language file at all) is refused
    // before the resources leave the language that is loaded now: the one
    // rule for language files, which the restore applies too.
    if (checkLanguageImage(block, got) != LANGUAGE_FILE_WHOLE) {
        delete[] block;
        if (trace)
            plat::debugOutput("LanguageManagerC", TRACE_CATEGORY,
                              "language file %s is damaged (cut short or not a language file): not loaded", path);
        return nullptr;
    }
    length = got;
    return block;
}

bool LanguageManagerC::loadImage(const LanguageDescT& language)
{
    std::uint32_t got = 0;
    std::uint8_t* block = readImage(language.path, got, true);
    if (block == nullptr)
        return false;
    // The resources move to the new block before the old one is freed; the other way round they
    // would point into freed memory.
    loadUiResources(block, got);
    delete[] m_image;
    m_image = block;
    m_imageLength = got;
    if (DisplayContextC* dc = DisplayContextC::existingInstance())
        dc->setUserFlag();
    plat::debugOutput("LanguageManagerC", TRACE_CATEGORY, "%s loaded from %s", language.name, language.path);
    return true;
}

bool LanguageManagerC::loadSelectedLanguage()
{
    LanguageDescT selected;
    // This also writes the choice back to the device, so a fallback such as english becomes the
    // configured language.
    if (getSelectedLanguage(selected))
        setCurrentLanguage(selected);
    // The path decides, not the answer above: after a search without a match m_current holds id 0
    // with empty texts, and id 0 counts as a choice.
    if (selected.path[0] == 0) {
        char folder[LANGUAGEMANAGER_FOLDER_SIZE];
        getLanguageFolderNarrow(folder);
        plat::debugOutput("LanguageManagerC", TRACE_CATEGORY, "no language file in %s: no language loaded", folder);
        // The box names a damaged file the scan passed over.
        return refuseLanguage(m_toldDamaged.empty() ? nullptr : m_toldDamaged.begin()->c_str());
    }
    if (loadImage(selected))
        return true;
    // With none loaded yet (the start), the next language installed that
    // loads takes the damaged one's place: no dead end while one is there.
    // Later a loaded language stays.
    if (m_image == nullptr && !m_list.empty()) {
        const std::size_t from = selected.id >= 0 ? static_cast<std::size_t>(selected.id) : 0;
        // Starts behind the damaged entry and wraps round without reaching it again: with three
        // languages and id 1 selected, 2 and then 0 are tried.
        for (std::size_t step = 1; step < m_list.size(); ++step) {
            const LanguageDescT next = m_list[(from + step) % m_list.size()];
            if (loadImage(next)) {
                plat::userWarning("the language file %s is damaged: %s is used instead", selected.path, next.name);
                // Stored only after the load succeeded, so the device never gets the name of a
                // replacement that failed.
                setCurrentLanguage(next);
                return true;
            }
        }
    }
    return refuseLanguage(selected.path);
}

bool LanguageManagerC::deleteLanguage(std::uint16_t index, bool rescan)
{
    if (index >= m_list.size())
        return false;
    char16_t wide[LanguageDescT::PATH_SIZE + 1];
    // Points into the list entry, so it must not be used after the rescan below.
    const char* path = m_list[index].path;
    // Without the device services' conversion the 8-bit path widens byte by
    // byte, as the scan narrowed it.
    if (!devAsciiToWChar(wide, path, LanguageDescT::PATH_SIZE))
        narrowToWideN(wide, LanguageDescT::PATH_SIZE, path);
    if (devDeleteFile(wide, false) != 0)
        return false;
    // Entries behind the deleted one move up by one: deleting 1 while 3 is current makes the
    // current id 2. A rescan resets m_current anyway.
    if (static_cast<int>(index) < m_current.id)
        --m_current.id;
    if (rescan)
        scanLanguageFolder();
    return true;
}

bool LanguageManagerC::isLanguageInUse(std::uint16_t index)
{
    if (index >= m_list.size())
        return false;
    // The built-in language counts as in use whatever is configured.
    if (m_list[index].fromSystemFolder != 0)
        return true;
    char configured[SYSTEM_LANGUAGE_SIZE];
    std::memset(configured, 0, sizeof configured);
    char path[LANGUAGEMANAGER_FOLDER_SIZE];
    if (devGetSystemLanguage(configured) == 0 && configured[0] != 0) {
        configured[SYSTEM_LANGUAGE_SIZE - 1] = 0;
        char folder[LANGUAGEMANAGER_FOLDER_SIZE];
        getLanguageFolderNarrow(folder);
        if (!joinPath(folder, configured, path))
            return false;
    } else {
        // Nothing is configured, so the current choice stands in; if that is empty too, its empty
        // path matches no entry.
        std::memcpy(path, m_current.path, sizeof path);
    }
    return equalsNoCase(m_list[index].path, path);
}

bool LanguageManagerC::offersLanguageChoice() const
{
    // A choice needs at least two languages, even with the status on.
    return StatusSettingsC::getInstance().isStatus302On() && m_list.size() > 1;
}

void LanguageManagerC::setOffersLanguageChoice(bool on)
{
    StatusSettingsC::getInstance().setStatus302(on);
}

bool LanguageManagerC::isRightToLeft() const
{
    // Goes by the name in m_current, so after a scan the answer is false until a language is
    // chosen again.
    return equalsNoCase(m_current.name, "Arabic") || equalsNoCase(m_current.name, "Farsi");
}

void LanguageManagerC::showNoLanguageFiles()
{
    char folder[LANGUAGEMANAGER_FOLDER_SIZE];
    getLanguageFolderNarrow(folder);
    plat::debugOutput("LanguageManagerC", TRACE_CATEGORY, "no valid language file in %s", folder);
    // Over a language that is loaded the instrument goes on working; the
    // lines are for a start without any, drawn in the built-in font.
    if (m_image != nullptr)
        return;
    devWriteDisplayText(4, 2, "No valid language-files!");
    devWriteDisplayText(4, 5, "Please load file(s) to");
    devWriteDisplayText(4, 6, folder);
}

// Answers false in every case so that callers can return it directly. With an image loaded it
// shows nothing; a null path means there is no file to name.
bool LanguageManagerC::refuseLanguage(const char* path)
{
    if (m_image != nullptr)
        return false;
    showNoLanguageFiles();
    if (path != nullptr) {
        const char* slash = std::strrchr(path, '\\');
        char line[LANGUAGEMANAGER_FOLDER_SIZE + 16];
        // Only the file name is shown, and snprintf cuts a line that would not fit.
        std::snprintf(line, sizeof line, "%s is damaged", slash != nullptr ? slash + 1 : path);
        // Position 3 lies between the texts showNoLanguageFiles has just written at 2 and 5, so
        // none is overwritten.
        devWriteDisplayText(4, 3, line);
    }
    return false;
}
