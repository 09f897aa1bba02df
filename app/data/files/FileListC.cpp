#include "app/data/files/FileListC.h"

#include <algorithm>
#include <new>
#include <string>

#include "app/framework/DevFacade.h"

namespace
{
const char16_t FILELIST_PARENT[] = u"...";

std::size_t unitsOf(const char16_t* text)
{
    return text != nullptr ? std::char_traits<char16_t>::length(text) : 0;
}

// Copies a text that fits the field with its terminator; refuses a longer
// one and leaves the field as it was.
template <std::size_t N>
bool copyInto(char16_t (&field)[N], const char16_t* text)
{
    const std::size_t units = unitsOf(text);
    if (units >= N)
        return false;
    std::char_traits<char16_t>::copy(field, text != nullptr ? text : u"", units);
    field[units] = 0;
    return true;
}

// Unit for unit, case kept.
bool sameName(const char16_t* left, const char16_t* right)
{
    for (; *left == *right; ++left, ++right)
        if (*left == 0)
            return true;
    return false;
}

// Lower case of the letters the instrument's names use: ASCII and the
// Windows-1252 letters (Latin-1 capitals, and the four Windows-1252 capitals
// outside Latin-1).
char16_t folded(char16_t unit)
{
    if (unit >= u'A' && unit <= u'Z')
        return static_cast<char16_t>(unit + 0x20);
    if (unit >= 0xC0 && unit <= 0xDE && unit != 0xD7)
        return static_cast<char16_t>(unit + 0x20);
    switch (unit)
    {
    case 0x0152: // OE
    case 0x0160: // S caron
    case 0x017D: // Z caron
        return static_cast<char16_t>(unit + 1);
    case 0x0178: // Y diaeresis
        return 0x00FF;
    default:
        return unit;
    }
}
} // namespace

FileListC* FileListC::s_instance = nullptr;

FileListC::FileListC(std::uint8_t owner) : m_owner(owner)
{}

FileListC* FileListC::instance(std::uint8_t owner)
{
    if (s_instance == nullptr)
        s_instance = new (std::nothrow) FileListC(owner);
    return s_instance;
}

void FileListC::release(std::uint8_t owner)
{
    if (s_instance == nullptr || s_instance->m_owner != owner)
        return;
    delete s_instance;
    s_instance = nullptr;
}

int FileListC::getEntry(std::size_t index, FileEntryT& entry) const
{
    if (index >= m_entries.size())
    {
        entry = FileEntryT();
        return 0;
    }
    entry = m_entries[index];
    return 1;
}

bool FileListC::setPath(const char16_t* path)
{
    return copyInto(m_path, path);
}

bool FileListC::setLabel(const char16_t* label)
{
    return copyInto(m_label, label);
}

bool FileListC::setFocusName(const char16_t* name)
{
    return copyInto(m_focusName, name);
}

bool FileListC::setDestination(const char16_t* text, std::uint16_t number)
{
    if (!copyInto(m_destination, text))
        return false;
    m_destinationNumber = number;
    return true;
}

const char16_t* FileListC::getDestination(std::uint16_t* number) const
{
    if (number != nullptr)
        *number = m_destinationNumber;
    return m_destination;
}

int FileListC::getFolder(char16_t* path, char16_t* label) const
{
    const bool labelled = m_label[0] != 0;
    if (label != nullptr)
        std::char_traits<char16_t>::copy(label, m_label, unitsOf(m_label) + 1);
    if (path != nullptr)
        std::char_traits<char16_t>::copy(path, m_path, unitsOf(m_path) + 1);
    return labelled ? 1 : 0;
}

int FileListC::compareNames(const char16_t* left, const char16_t* right)
{
    for (;; ++left, ++right)
    {
        const char16_t a = folded(*left);
        const char16_t b = folded(*right);
        if (a != b)
            return a < b ? -1 : 1;
        if (a == 0)
            return 0;
    }
}

void FileListC::sort()
{
    if (m_entries.empty())
        return;
    // The parent entry stays where it is; a stable sort on (folder first,
    // name) gives the order of a name pass followed by a kind pass, without
    // their quadratic cost on large folders.
    const auto first = m_entries.begin() + (sameName(m_entries.front().name, FILELIST_PARENT) ? 1 : 0);
    std::stable_sort(first, m_entries.end(), [](const FileEntryT& a, const FileEntryT& b) {
        const bool aFolder = a.kind == FILE_ENTRY_FOLDER;
        const bool bFolder = b.kind == FILE_ENTRY_FOLDER;
        if (aFolder != bFolder)
            return aFolder;
        return compareNames(a.name, b.name) < 0;
    });
}

bool FileListC::renameEntry(const char16_t* oldName, const char16_t* newName)
{
    if (oldName == nullptr || newName == nullptr || unitsOf(newName) >= FileEntryT::TEXT_UNITS)
        return false;
    for (std::size_t i = 1; i < m_entries.size(); ++i)
        if (sameName(m_entries[i].name, oldName))
            copyInto(m_entries[i].name, newName);
    sort();
    for (std::size_t i = 1; i < m_entries.size(); ++i)
        if (sameName(m_entries[i].name, newName))
            m_selected = static_cast<std::uint16_t>(i);
    return true;
}

bool FileListC::openSelected()
{
    if (m_selected >= m_entries.size())
        return false; // the caller's fault: no entry to open
    const FileEntryT& entry = m_entries[m_selected];
    if (devFileExist(m_path, entry.name) == 0)
        return copyInto(m_label, entry.name);
    m_label[0] = 0;
    if (sameName(entry.name, FILELIST_PARENT))
        return true; // going up is the caller's business
    const std::size_t pathUnits = unitsOf(m_path);
    const std::size_t nameUnits = unitsOf(entry.name);
    if (pathUnits + 1 + nameUnits > PATH_UNITS - 1)
        return false;
    m_path[pathUnits] = u'\\';
    std::char_traits<char16_t>::copy(m_path + pathUnits + 1, entry.name, nameUnits);
    m_path[pathUnits + 1 + nameUnits] = 0;
    return true;
}
