#include "app/exchange/userformat/FormatListC.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/exchange/userformat/CFormat.h"
#include "app/exchange/userformat/CPSEngineQuill.h"
#include "app/framework/DevFacade.h"
#include "app/services/DateTimeTexts.h"
#include "platform/ClockC.h"
#include "platform/FileC.h"
#include "platform/FileSystem.h"
#include "platform/FindFileC.h"
#include "platform/LocalTime.h"
#include "platform/Text.h"

namespace
{
constexpr unsigned short FRT_TEXT_INSTRUMENT_TYPE = 13;
// One less than the template array, 1528 - 1 = 1527, so a text at the limit still has room for its
// terminating zero and setText() does not refuse it.
constexpr std::size_t FRT_V1_TEXT_LIMIT = FormatLineT::TEXT_SIZE - 1;
constexpr std::size_t FRT_V2_REST_LIMIT = 1526;
constexpr std::size_t FRT_NAME_LIMIT = 200;
constexpr std::size_t FRT_MISSING_LIMIT = 199;

bool frtSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool frtDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The text cut to size - 1 characters and terminated.
void copyCut(char* target, std::size_t size, const char* text)
{
    // size must be at least 1, because size - 1 is unsigned and the zero is written in any case.
    // With size 17 a name of 20 characters keeps its first 16.
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    const std::size_t kept = length < size - 1 ? length : size - 1;
    if (kept > 0)
        std::memcpy(target, text, kept);
    target[kept] = '\0';
}

constexpr std::size_t FRT_READ_BLOCK = 1000;
// The platform's path limit, the terminating zero included.
constexpr std::size_t FRT_PATH_LIMIT = 260;

// The lines of the format read last, each followed by two zero bytes. The closing END_OF_TEXT
// stands behind them and is not counted in g_frtLength, so a line appended later overwrites it.
char g_frtText[FormatListC::TEXT_BUFFER_SIZE];
std::size_t g_frtLength = 0;
FormatEntryT g_frtCurrent;

// One position of the list: its entry and the text read for it.
struct FrtListItemT
{
    FormatEntryT entry;
    std::vector<char> text;
    // Set at the first attempt to read the file, even one that fails; load() clears it by making
    // new items.
    bool textRead = false;
};

std::vector<FrtListItemT> g_frtList;
bool g_frtLoaded = false;
// An index into the list as it was last built, or -1. A rebuild can put another file under the
// same index, which is why loadedTextStands() compares the texts.
std::int32_t g_frtLoadedPosition = -1;
// The text the loaded format was parsed from, when it came from the list.
std::vector<char> g_frtLoadedText;

// What loading the position's text came to: its entry becomes the current
// one, or no user format counts as loaded.
void noteLoaded(std::int32_t position, bool loaded)
{
    g_frtLoaded = loaded;
    g_frtLoadedPosition = loaded ? position : -1;
    g_frtLoadedText.clear();
    if (loaded)
    {
        g_frtCurrent = g_frtList[static_cast<std::size_t>(position)].entry;
        g_frtLoadedText = g_frtList[static_cast<std::size_t>(position)].text;
    }
}

FrtListItemT builtIn(const char* name)
{
    FrtListItemT item;
    copyCut(item.entry.name, FormatEntryT::NAME_SIZE, name);
    item.entry.kind = FormatEntryT::KIND_BUILT_IN;
    item.entry.content = 3;
    return item;
}

FrtListItemT placeholder()
{
    FrtListItemT item;
    item.entry.loadError = FormatEntryT::UNUSABLE;
    return item;
}

void copyWide(char16_t* target, std::size_t size, std::u16string_view text)
{
    const std::size_t length = text.size() < size - 1 ? text.size() : size - 1;
    for (std::size_t i = 0; i < length; ++i)
        target[i] = text[i];
    target[length] = u'\0';
}

std::u16string formatsFolder()
{
    const char16_t* folder = devGetFormatsFilePath();
    return folder != nullptr ? std::u16string(folder) : std::u16string();
}

// A list path as the platform wants it: a bare file name lies in the
// formats folder.
std::u16string fullPath(const char16_t* path)
{
    if (path == nullptr || path[0] == u'\0')
        return std::u16string();
    // A path with a leading backslash is taken as complete. load() stores user files as bare
    // names, which get the folder below; if the folder is unknown the path is empty and
    // readTextMode() fails on it.
    if (path[0] == u'\\')
        return path;
    const std::u16string folder = formatsFolder();
    return folder.empty() ? std::u16string() : folder + u"\\" + path;
}

bool hasNumberPrefix(const std::string& name)
{
    return name.size() >= 3 && frtDigit(name[0]) && frtDigit(name[1]) && name[2] == '-';
}

// Date, path and name of a user format file's entry.
void fillEntryFromFile(FormatEntryT& entry, const plat::FindDataT& found)
{
    // The write time is scaled to milliseconds and shifted by the present difference between local
    // time and UTC, so the date is the local day. Two hours ahead of UTC the offset is about
    // 7,200,000 ms, and a file written at 23:00 UTC shows the next day's date.
    const std::int64_t offset = plat::systemTimeToMs(plat::getLocalTime()) - plat::ClockC::utcMs();
    const plat::SystemTimeT local = plat::msToSystemTime(found.lastWriteTime * 1000 + offset);
    formatShortDate(shortDateOrder(), local.day, local.month, local.year, entry.date, sizeof entry.date);
    copyWide(entry.path, FormatEntryT::PATH_SIZE, found.name);
    std::string name = plat::wideToAnsi(found.name);
    // The number goes first, then the last four characters, the extension the search asked for:
    // "07-ROAD.frt" becomes "ROAD.frt" and then "ROAD".
    if (hasNumberPrefix(name))
        name.erase(0, 3);
    name.erase(name.size() >= 4 ? name.size() - 4 : 0);
    std::memset(entry.name, 0, sizeof entry.name);
    copyCut(entry.name, FormatEntryT::NAME_SIZE, name.c_str());
}

// Characters counted as the platform's text mode reads them (a carriage
// return before a line feed is not one); reading stops past limit.
std::size_t readTextMode(const std::u16string& path, char* buffer, std::size_t size, std::size_t limit, bool& ok)
{
    ok = false;
    plat::FileC file;
    if (path.empty() || file.open(path, plat::FileAccessT::Read, plat::FileCreateT::OpenExisting) != plat::Rc::Ok)
        return 0;
    char block[FRT_READ_BLOCK];
    std::size_t count = 0;
    // A carriage return is held back until the next character is known, also across two blocks.
    // "A\r\nB" counts 3 characters because the return is dropped; "A\rB" counts 3 as well, since
    // there the return is stored before the B.
    bool pendingReturn = false;
    for (;;)
    {
        std::size_t got = 0;
        if (file.read(block, sizeof block, got) != plat::Rc::Ok)
            return 0;
        if (got == 0)
            break;
        // For a longer file count ends above limit, which is how callers see that it is too large.
        // Characters beyond size are counted but not stored.
        for (std::size_t i = 0; i < got && count <= limit; ++i)
        {
            if (pendingReturn && block[i] != '\n')
            {
                if (buffer != nullptr && count < size)
                    buffer[count] = '\r';
                ++count;
            }
            pendingReturn = block[i] == '\r';
            if (pendingReturn)
                continue;
            if (buffer != nullptr && count < size)
                buffer[count] = block[i];
            ++count;
        }
        if (count > limit)
            break;
    }
    if (pendingReturn && count <= limit)
    {
        if (buffer != nullptr && count < size)
            buffer[count] = '\r';
        ++count;
    }
    ok = true;
    return count;
}

const char* skipSpace(const char* p)
{
    while (*p != '\0' && frtSpace(*p))
        ++p;
    return p;
}

// count digits at p as a decimal number; false when one is not a digit.
bool readDigits(const char*& p, int count, std::int32_t& value)
{
    value = 0;
    for (int i = 0; i < count; ++i)
    {
        // The terminating zero is not a digit, so the scan cannot run past the line's end. On
        // failure p has not moved, but value holds a partial number.
        if (!frtDigit(p[i]))
            return false;
        value = value * 10 + (p[i] - '0');
    }
    p += count;
    return true;
}

// The quoted text from p (just past the opening quote) to the closing quote,
// decoded; p ends past the closing quote. 19 when the line ends first, 2
// when the text is longer than limit.
short readQuoted(const char*& p, char* text, std::size_t limit)
{
    std::size_t length = 0;
    while (*p != '"')
    {
        if (*p == '\0')
            return FORMAT_RC_SYNTAX;
        // An overlong text answers FORMAT_RC_SYNTAX, the same as a missing closing quote. The test
        // comes before the write, so text needs room for limit characters and the zero.
        if (length >= limit)
            return FORMAT_RC_SYNTAX;
        // Decoding follows the quote test, so a 0x13 becomes a quote inside the text instead of
        // ending it.
        text[length++] = FormatListC::decodeTextChar(*p);
        ++p;
    }
    text[length] = '\0';
    ++p;
    return FORMAT_RC_DONE;
}

bool startsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

std::int32_t v2LetterCode(char c)
{
    switch (c)
    {
    case 'C':
        return 12;
    case 'F':
        return 14;
    case 'J':
        return 13;
    case 'M':
        return 10;
    case 'O':
        return 19;
    case 'S':
        return 11;
    default:
        return -1;
    }
}

// A number read as "%lf%c" would: the value, and the character after it
// ('\0' when none).
bool readNumber(const char* p, double& value, char& after)
{
    p = skipSpace(p);
    char* end = nullptr;
    value = std::strtod(p, &end);
    // strtod() leaves end at the start when it finds no number. "1.5x" gives 1.5 with 'x' in
    // after, which version 2 refuses and version 1 ignores.
    if (end == p)
        return false;
    after = *end;
    return true;
}
} // namespace

FormatListC::FormatListC() : m_format(&CFormat::instance())
{
}

FormatListC::FormatListC(bool loadText) : m_format(&CFormat::instance())
{
    m_remembered = devGetStatusOr(STATUS_SELECTED, 0);
    m_selected = m_remembered;
    load(loadText);
}

void FormatListC::load(bool loadText)
{
    m_fileCount = 0;
    g_frtList.clear();
    for (const char* name : {"GSI", "IDEX", "XML", "ASCII"})
        g_frtList.push_back(builtIn(name));

    // Without DXF.FRT the position stays taken, so user formats begin at 5.
    const char16_t* system = devGetWindowsPath();
    const std::u16string dxf = system != nullptr && system[0] != u'\0' ? std::u16string(system) + u"\\DXF.FRT" : u"";
    if (!dxf.empty() && plat::fileExists(dxf) && !plat::isDirectory(dxf))
    {
        FrtListItemT item = builtIn("DXF");
        item.entry.owned = 1;
        copyWide(item.entry.path, FormatEntryT::PATH_SIZE, dxf);
        g_frtList.push_back(item);
    }
    else
    {
        g_frtList.push_back(placeholder());
    }

    const std::u16string folder = formatsFolder();
    plat::FindFileC find;
    plat::FindDataT found;
    bool more = !folder.empty() && find.findFirst(folder + u"\\*.frt", found) == plat::Rc::Ok;
    for (; more; more = find.findNext(found) == plat::Rc::Ok)
    {
        // A name that does not fit the entry's path with its zero is left out, since a cut name
        // could not be opened later.
        if ((found.attributes & plat::FA_DIRECTORY) != 0 || found.name.size() >= FormatEntryT::PATH_SIZE)
            continue;
        ++m_fileCount;
        FrtListItemT item;
        item.entry.kind = FormatEntryT::KIND_USER;
        item.entry.content = 1;
        item.entry.owned = 1;
        fillEntryFromFile(item.entry, found);
        const std::string fileName = plat::wideToAnsi(found.name);
        const std::int32_t number = hasNumberPrefix(fileName) ? (fileName[0] - '0') * 10 + (fileName[1] - '0') : 0;
        // A numbered file goes to the position of its number: with five entries so far,
        // "07-ROAD.frt" gets placeholders at 5 and 6 before it and lands at 7. A number up to
        // DXF_POSITION would fall on the fixed entries, so such a file is appended like one
        // without a number.
        if (number > DXF_POSITION)
        {
            while (g_frtList.size() < static_cast<std::size_t>(number))
                g_frtList.push_back(placeholder());
            if (g_frtList.size() == static_cast<std::size_t>(number))
                g_frtList.push_back(item);
            else
                g_frtList[static_cast<std::size_t>(number)] = item;
        }
        else
        {
            g_frtList.push_back(item);
        }
    }
    find.close();
    // The list ends with an unusable placeholder; deleteFormatFile() counts on it when it treats
    // position count - 1 apart.
    g_frtList.push_back(placeholder());

    if (!loadText)
        return;
    const std::int32_t selected = getSelectedFormatIndex();
    // Positions up to 3 have no text to read. A format loaded earlier is kept while its file still
    // has the same text; otherwise it is parsed again, and if that fails nothing counts as loaded.
    if (selected <= 3 || (g_frtLoaded && g_frtLoadedPosition == selected && loadedTextStands(selected)))
        return;
    noteLoaded(selected, loadFormatText(selected) == 1);
}

std::int32_t FormatListC::getSelectedFormatIndex()
{
    // The stored status is read afresh at each call, so a selection made through another
    // FormatListC object is seen too; m_selected is just the last value known here.
    m_selected = devGetStatusOr(STATUS_SELECTED, 0);
    return m_selected;
}

short FormatListC::selectFormat(std::int32_t position)
{
    if (!isFormatUsable(position) || devSetStatus(STATUS_SELECTED, static_cast<short>(position)) != 0)
        return 0;
    m_selected = position;
    return 1;
}

void FormatListC::resetSelection()
{
    m_selected = 0;
    devSetStatus(STATUS_SELECTED, 0);
}

std::int32_t FormatListC::getFormatCount() const
{
    return static_cast<std::int32_t>(g_frtList.size());
}

bool FormatListC::isFormatUsable(std::int32_t position) const
{
    if (position < 0)
        return false;
    if (position < getFormatCount())
        return g_frtList[static_cast<std::size_t>(position)].entry.loadError == 0;
    // The position one past the list stands for the format parsed last, held in g_frtCurrent, and
    // is usable only while a user format is loaded.
    return position == getFormatCount() && g_frtLoaded;
}

namespace
{
const FormatEntryT* usableEntry(const FormatListC& list, std::int32_t position)
{
    if (!list.isFormatUsable(position))
        return nullptr;
    if (position == list.getFormatCount())
        return &g_frtCurrent;
    return &g_frtList[static_cast<std::size_t>(position)].entry;
}

short copyText(char* out, std::size_t size, const char* text)
{
    if (out == nullptr || size == 0)
        return 0;
    std::snprintf(out, size, "%s", text != nullptr ? text : "");
    return text != nullptr ? 1 : 0;
}
} // namespace

short FormatListC::getFormatName(std::int32_t position, char* name, std::size_t size) const
{
    const FormatEntryT* entry = usableEntry(*this, position);
    return copyText(name, size, entry != nullptr ? entry->name : nullptr);
}

short FormatListC::getFormatPath(std::int32_t position, char16_t* path, std::size_t size) const
{
    if (path == nullptr || size == 0)
        return 0;
    const FormatEntryT* entry = usableEntry(*this, position);
    copyWide(path, size, entry != nullptr ? std::u16string_view(entry->path) : std::u16string_view());
    return entry != nullptr ? 1 : 0;
}

short FormatListC::getFormatDate(std::int32_t position, char* date, std::size_t size) const
{
    const FormatEntryT* entry = position == getFormatCount() ? nullptr : usableEntry(*this, position);
    return copyText(date, size, entry != nullptr ? entry->date : nullptr);
}

std::uint16_t FormatListC::getFormatKind(std::int32_t position) const
{
    const FormatEntryT* entry = usableEntry(*this, position);
    return entry != nullptr ? entry->kind : 0;
}

std::uint16_t FormatListC::getFormatContent(std::int32_t position) const
{
    const FormatEntryT* entry = usableEntry(*this, position);
    return entry != nullptr ? entry->content : 0;
}

short FormatListC::setCurrentFormatKind(std::uint16_t kind, std::int32_t position)
{
    // position only decides whether the call is allowed; the kind is written to the current entry,
    // not to the list's.
    if (position < DXF_POSITION || !isFormatUsable(position) || (kind != 1 && kind != 2))
        return 0;
    g_frtCurrent.kind = kind;
    return 1;
}

bool FormatListC::isApaCadFormat(std::int32_t position) const
{
    const FormatEntryT* entry = usableEntry(*this, position);
    return entry != nullptr && std::strncmp(entry->name, "Apa CAD", 7) == 0;
}

void FormatListC::selectApaCadFormat()
{
    // The loop does not stop at a match, so with several matching formats the last one that can be
    // selected stays selected.
    for (std::int32_t position = DXF_POSITION; position < getFormatCount(); ++position)
        if (isApaCadFormat(position))
            selectFormat(position);
}

short FormatListC::deleteFormatFile(std::int32_t position)
{
    const std::int32_t count = getFormatCount();
    if (position == count - 1)
        return 1;
    if (position < DXF_POSITION || position >= count - 1)
        return 0;
    const FormatEntryT& entry = g_frtList[static_cast<std::size_t>(position)].entry;
    // The DXF entry has a file but carries the built-in kind, so it is refused here together with
    // the placeholders.
    if (entry.loadError != 0 || entry.kind != FormatEntryT::KIND_USER)
        return 0;
    const std::u16string path = fullPath(entry.path);
    if (path.empty() || devDeleteFile(path.c_str(), true) != 0)
        return 0;
    // Deleting the selected format sends the selection back to position 0 and leaves nothing
    // loaded. The list is not rebuilt here, so the entry stays until the next load().
    if (getSelectedFormatIndex() == position)
    {
        resetSelection();
        g_frtLoaded = false;
        g_frtLoadedPosition = -1;
    }
    return 1;
}

bool FormatListC::loadedTextStands(std::int32_t position)
{
    // The position the loaded format came from can hold another file by now
    // (formats deleted, received or replaced in between): the loaded format
    // stands only while the file there still has the text it was parsed from.
    if (position <= 3 || position >= getFormatCount() || g_frtLoadedText.empty())
        return false;
    const FrtListItemT& item = g_frtList[static_cast<std::size_t>(position)];
    if (item.entry.loadError != 0 || item.entry.path[0] == u'\0')
        return false;
    const std::size_t size = getFormatFileSize(item.entry.path);
    // The kept text is one byte longer than the file's count because of its END_OF_TEXT. For a
    // count of 100 the sizes agree only if the kept text has 101 bytes.
    if (size == 0 || size > MAX_FILE_SIZE || size + 1 != g_frtLoadedText.size())
        return false;
    std::vector<char> text(size + 1, '\0');
    return readFormatFileText(item.entry.path, text.data(), size) && text == g_frtLoadedText;
}

bool FormatListC::readFormatText(std::int32_t position)
{
    if (position <= 3 || position >= getFormatCount())
        return false;
    FrtListItemT& item = g_frtList[static_cast<std::size_t>(position)];
    if (item.entry.loadError != 0 || item.entry.path[0] == u'\0' || item.textRead)
        return false;
    // Each item's file is read at most once: a second call answers false until load() has built
    // new items. The flag is set before the size test, so an empty or oversized file is not tried
    // again either.
    item.textRead = true;
    const std::size_t size = getFormatFileSize(item.entry.path);
    if (size == 0 || size > MAX_FILE_SIZE)
        return false;
    item.text.assign(size + 1, '\0');
    return readFormatFileText(item.entry.path, item.text.data(), size);
}

short FormatListC::loadFormatText(std::int32_t position)
{
    if (position <= 3 || position >= getFormatCount() || !isFormatUsable(position))
        return 0;
    if (!readFormatText(position))
        return 0;
    // The first line resets the shared CFormat object, so a text refused further down has already
    // displaced the format parsed before it.
    return parseFormatText(g_frtList[static_cast<std::size_t>(position)].text.data()) ? 1 : 0;
}

short FormatListC::loadFormat(std::int32_t position)
{
    if (position < DXF_POSITION || position >= getFormatCount() ||
        g_frtList[static_cast<std::size_t>(position)].entry.loadError != 0)
        return 0;
    // The selection moves only when the text was parsed, yet the answer is 1 even if it was not;
    // isUserFormatLoaded() tells whether the load worked.
    const bool loaded = loadFormatText(position) == 1;
    if (loaded)
        selectFormat(position);
    noteLoaded(position, loaded);
    return 1;
}

bool FormatListC::isUserFormatLoaded()
{
    return g_frtLoaded;
}

std::int32_t FormatListC::getLoadedPosition()
{
    return g_frtLoadedPosition;
}

bool FormatListC::getCurrentFormatName(char* name, std::size_t size) const
{
    copyText(name, size, g_frtCurrent.name);
    return g_frtLoaded;
}

short FormatListC::findFormatByName(std::int32_t& position, const char* name) const
{
    if (name == nullptr || name[0] == '\0')
        return 0;
    // Placeholders have empty names, so refusing an empty name above keeps them from matching.
    // Entry names are cut to 16 characters, and a caller must cut a longer name the same way, as
    // storeReceivedFormat() does.
    for (std::int32_t i = 0; i < getFormatCount(); ++i)
        if (std::strcmp(g_frtList[static_cast<std::size_t>(i)].entry.name, name) == 0)
        {
            position = i;
            return 1;
        }
    return 0;
}

std::size_t FormatListC::getFormatFileSize(const char16_t* path)
{
    bool ok = false;
    // Without a buffer the characters are only counted. A file that is too large gives a count
    // above MAX_FILE_SIZE, and 0 stands for an empty file as well as an unreadable one.
    const std::size_t count = readTextMode(fullPath(path), nullptr, 0, MAX_FILE_SIZE, ok);
    return ok ? count : 0;
}

bool FormatListC::readFormatFileText(const char16_t* path, char* buffer, std::size_t size)
{
    if (buffer == nullptr)
        return false;
    bool ok = false;
    const std::size_t count = readTextMode(fullPath(path), buffer, size, size, ok);
    // A file that has grown since it was measured is refused. count may equal size, so buffer must
    // hold size + 1 bytes for the END_OF_TEXT written below.
    if (!ok || count > size)
        return false;
    buffer[count] = END_OF_TEXT;
    return true;
}

void FormatListC::plainFileName(const char* name, char* out, std::size_t size)
{
    if (out == nullptr || size == 0)
        return;
    std::string plain;
    for (const char* p = name != nullptr ? name : ""; *p != '\0'; ++p)
    {
        const unsigned char c = static_cast<unsigned char>(*p);
        // These characters must go before the search for "..", because dropping one can bring two
        // dots together: ".\." becomes "..", which the next loop removes.
        if (c < 0x20 || c == 0x7F || std::strchr("\\/:*?\"<>|", *p) != nullptr)
            continue;
        plain.push_back(*p);
    }
    for (std::size_t at = plain.find(".."); at != std::string::npos; at = plain.find(".."))
        plain.erase(at, 2);
    // Windows drops trailing dots and spaces from file names, so they are taken off here. "A/..\B.
    // " ends as "AB"; a name with nothing left ends empty, and saveFormatFile() refuses it.
    while (!plain.empty() && (plain.back() == ' ' || plain.back() == '.'))
        plain.pop_back();
    std::snprintf(out, size, "%s", plain.c_str());
}

bool FormatListC::saveFormatFile(std::int32_t position)
{
    std::u16string folder;
    if (position == DXF_POSITION)
    {
        const char16_t* root = devGetRootPath();
        folder = std::u16string(root != nullptr ? root : u"\\");
        if (folder.empty() || folder.back() != u'\\')
            folder += u'\\';
        folder += u"Application Data";
    }
    else
    {
        folder = formatsFolder();
    }
    if (folder.empty())
        return false;
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, position < 10 ? "0%1d" : "%2d", static_cast<int>(position % 100));
    // "nn-" + name + ".frt" behind the folder and its separator, within the
    // platform's path limit.
    const std::size_t room = FRT_PATH_LIMIT - 1 - folder.size() - 1 - 3 - 4;
    // Besides folder and name the path needs 1 + 1 + 3 + 4 = 9 characters. A folder of 250 leaves
    // room for a name of 1; at 251 nothing is left, and beyond that the unsigned subtraction above
    // wraps, so room must not be used before this test.
    if (folder.size() + 9 >= FRT_PATH_LIMIT)
        return false;
    char name[FRT_PATH_LIMIT];
    plainFileName(m_format->getName(), name, room + 1 < sizeof name ? room + 1 : sizeof name);
    if (name[0] == '\0')
        return false;
    if (devMakeDir(folder.c_str()) != 0)
        return false;

    // Files with the same number are removed whatever their name, so the position does not end up
    // with two. The paths are collected first and deleted after the search is closed, so the
    // folder does not change under it. All this precedes writing the new file, which the pattern
    // would match too.
    plat::FindFileC find;
    plat::FindDataT found;
    std::vector<std::u16string> old;
    for (bool more = find.findFirst(folder + u"\\" + plat::ansiToWide(prefix) + u"-*.frt", found) == plat::Rc::Ok;
         more; more = find.findNext(found) == plat::Rc::Ok)
        if ((found.attributes & plat::FA_DIRECTORY) == 0)
            old.push_back(folder + u"\\" + found.name);
    find.close();
    for (const std::u16string& path : old)
        devDeleteFile(path.c_str(), true);

    std::string bytes;
    for (std::size_t i = 0; i < MAX_FILE_SIZE && i < TEXT_BUFFER_SIZE && g_frtText[i] != END_OF_TEXT; ++i)
    {
        // Two zero bytes end a line in the buffer and become "\r\n"; ++i steps over the second
        // one. An empty line is just another pair: "A", "" and "B" are kept as A 00 00 00 00 B 00
        // 00 and written as A, two line ends, B and one line end.
        if (g_frtText[i] == '\0' && i + 1 < TEXT_BUFFER_SIZE && g_frtText[i + 1] == '\0')
        {
            bytes += "\r\n";
            ++i;
            continue;
        }
        bytes.push_back(g_frtText[i]);
    }
    if (bytes.size() > MAX_FILE_SIZE)
        bytes.resize(MAX_FILE_SIZE);
    const std::u16string path = folder + u"\\" + plat::ansiToWide(prefix) + u"-" + plat::ansiToWide(name) + u".frt";
    plat::FileC file;
    if (file.open(path, plat::FileAccessT::Write, plat::FileCreateT::CreateAlways) != plat::Rc::Ok)
        return false;
    return file.write(bytes.data(), bytes.size()) == plat::Rc::Ok && file.close() == plat::Rc::Ok;
}

bool FormatListC::storeReceivedFormat(std::int32_t& position)
{
    if (position <= 3)
        return false;
    // An entry of the built-in kind is not replaced. The DXF position can therefore be stored to
    // only while it holds the placeholder, that is when load() found no DXF.FRT.
    if (position < getFormatCount() &&
        g_frtList[static_cast<std::size_t>(position)].entry.kind == FormatEntryT::KIND_BUILT_IN)
        return false;
    const std::uint8_t flags = m_format->getContentFlags();
    // Print alone gives 1, scan alone 2 and any other set of flags 3; with no flags the content
    // stays as the parser left it.
    if (flags == CFormat::CONTENT_PRINT)
        g_frtCurrent.content = 1;
    else if (flags == CFormat::CONTENT_SCAN)
        g_frtCurrent.content = 2;
    else if (flags != 0)
        g_frtCurrent.content = 3;
    if (!saveFormatFile(position))
        return false;
    char name[FRT_PATH_LIMIT];
    // The name is cleaned and cut here just as it was on its way through the file name into the
    // list entry, so that the search after load() can match it.
    plainFileName(m_format->getName(), name, sizeof name);
    char listed[FormatEntryT::NAME_SIZE] = {};
    copyCut(listed, FormatEntryT::NAME_SIZE, name);
    load(false);
    // A file of position 4 lies beside DXF.FRT, where the list does not
    // look: it is stored, but not found as a list entry.
    std::int32_t found = -1;
    if (findFormatByName(found, listed) == 1)
    {
        // The received format is the one already in the shared CFormat object, so it counts as
        // loaded without being parsed again. position changes only when the entry is found.
        g_frtLoaded = true;
        g_frtLoadedPosition = found;
        position = found;
    }
    return true;
}

const char* FormatListC::getTextBuffer()
{
    return g_frtText;
}

std::size_t FormatListC::getTextLength()
{
    return g_frtLength;
}

FormatEntryT& FormatListC::currentEntry()
{
    return g_frtCurrent;
}

std::int32_t FormatListC::decodeLineCode(char first, char second)
{
    // Two digits give 0 to 99 and a leading letter starts at 100, so the ranges do not meet. "07"
    // is 7, "A0" is 100, "B3" is 100 + 36 + 3 = 139 and "Zz" is 100 + 900 + 35 = 1035. A digit
    // followed by a letter gives -1.
    if (frtDigit(first) && frtDigit(second))
        return (first - '0') * 10 + (second - '0');
    if (!std::isalpha(static_cast<unsigned char>(first)))
        return -1;
    const std::int32_t letter = std::toupper(static_cast<unsigned char>(first)) - 'A';
    std::int32_t digit = -1;
    if (frtDigit(second))
        digit = second - '0';
    else if (second >= 'A' && second <= 'Z')
        digit = second - 'A' + 10;
    else if (second >= 'a' && second <= 'z')
        digit = second - 'a' + 10;
    if (letter < 0 || letter > 25 || digit < 0)
        return -1;
    return 100 + 36 * letter + digit;
}

std::uint8_t FormatListC::getInstrumentWidth(const char* line)
{
    char type[DEV_SYS_TEXT_SIZE + 8] = {};
    if (devGetSysAscii(FRT_TEXT_INSTRUMENT_TYPE, type) != 0 || type[0] == '\0')
        return 4;
    char prefixed[sizeof type + 4] = "@i:";
    std::strncat(prefixed, type, sizeof prefixed - 4);
    const std::size_t length = std::strlen(line);
    // The line matches when it is the type name or a beginning of it, with or without "@i:". For a
    // type "ABC" the lines "AB" and "@i:ABC" give 3 and "ABCD" gives 4. An empty line matches as
    // well.
    for (const char* name : {static_cast<const char*>(type), static_cast<const char*>(prefixed)})
        if (length <= std::strlen(name) && std::strncmp(name, line, length) == 0)
            return 3;
    return 4;
}

char FormatListC::decodeTextChar(char c)
{
    // Templates carry these characters as control codes, because a real line feed would end the
    // line and a real quote would end the template.
    switch (c)
    {
    case 0x12:
        return '\n';
    case 0x13:
        return '"';
    case 0x14:
        return '\r';
    default:
        return c;
    }
}

bool FormatListC::appendTextLine(const char* line, std::size_t length)
{
    // The line, its two zero bytes, and room for the closing 0x1A.
    if (g_frtLength + length + 3 > TEXT_BUFFER_SIZE)
        return false;
    std::memcpy(g_frtText + g_frtLength, line, length);
    g_frtLength += length;
    g_frtText[g_frtLength++] = '\0';
    g_frtText[g_frtLength++] = '\0';
    return true;
}

void FormatListC::endFormatText()
{
    if (g_frtLength < TEXT_BUFFER_SIZE)
        g_frtText[g_frtLength] = END_OF_TEXT;
}

bool FormatListC::firstUse(const char* directive)
{
    // Three characters are packed into one number: "%N " becomes 0x254E20. Two-letter directives
    // are passed with a space as the third character, so what follows them in the line does not
    // change the key.
    const std::uint32_t key = static_cast<std::uint8_t>(directive[0]) << 16 |
                              static_cast<std::uint8_t>(directive[1]) << 8 | static_cast<std::uint8_t>(directive[2]);
    for (std::size_t i = 0; i < m_seenCount; ++i)
        if (m_seen[i] == key)
            return false;
    if (m_seenCount < sizeof m_seen / sizeof m_seen[0])
        m_seen[m_seenCount++] = key;
    return true;
}

short FormatListC::checkHeader(const char* line)
{
    if (m_format == nullptr)
        return STEP_NOT_READY;
    if (line == nullptr)
        return FORMAT_RC_MISSING_ARGUMENT;
    m_lineOffset = 0;
    if (startsWith(line, "@t:FRT"))
        m_version = 1;
    else if (startsWith(line, "@frt_orig"))
        m_version = 2;
    else if (line[0] != '@')
    {
        // A text without a header is read as version 2. The offset makes its first line number 1,
        // as if "@frt_orig" stood before it, and readFormatLine() puts that header into the
        // buffer.
        m_version = 2;
        m_lineOffset = 1;
    }
    else
        return STEP_BAD_HEADER;
    m_headerRead = true;
    return FORMAT_RC_DONE;
}

short FormatListC::readInstrumentLine(const char* line)
{
    if (line == nullptr)
        return FORMAT_RC_MISSING_ARGUMENT;
    // The width sets how many digits parseVersion1Format() reads: 3 means one digit for the flags,
    // three for the value id and three for an item; 4 means two, four and five.
    m_fieldWidth = getInstrumentWidth(line);
    m_instrumentRead = true;
    return FORMAT_RC_DONE;
}

short FormatListC::readFormatLine(const char* line, int lineNumber)
{
    if (line == nullptr)
        return LINE_SYNTAX;
    const std::size_t length = std::strlen(line);
    if (length > MAX_LINE_LENGTH)
        return LINE_SYNTAX;
    short step = FORMAT_RC_DONE;
    if (lineNumber == 0)
    {
        if (m_format != nullptr)
            m_format->reset();
        g_frtLength = 0;
        m_headerRead = false;
        m_instrumentRead = false;
        m_seenCount = 0;
        m_version = 1;
        m_fieldWidth = 3;
        step = checkHeader(line);
        if (step == STEP_BAD_HEADER)
            return LINE_BAD_HEADER;
        if (m_lineOffset == 1 && !appendTextLine("@frt_orig", 9))
            return LINE_FULL;
    }
    if (!appendTextLine(line, length))
        return LINE_FULL;
    if (!m_headerRead)
        return LINE_ACCEPTED;
    const int number = lineNumber + m_lineOffset;
    if (number == 0)
        return LINE_ACCEPTED;
    if (m_version == 1)
    {
        if (number == 1)
            step = readInstrumentLine(line);
        else if (number == 2)
            g_frtCurrent.loadError = 0;
        if (number == 9)
        {
            std::memset(g_frtCurrent.name, 0, sizeof g_frtCurrent.name);
            copyCut(g_frtCurrent.name, FormatEntryT::NAME_SIZE, m_format->getName());
            g_frtCurrent.kind = FormatEntryT::KIND_USER;
            g_frtCurrent.content = 0;
        }
        if (number == 8 || number >= 10)
            step = parseFormatLine(line);
    }
    else
    {
        if (number == 2)
        {
            g_frtCurrent.loadError = 0;
            std::memset(g_frtCurrent.name, 0, sizeof g_frtCurrent.name);
            copyCut(g_frtCurrent.name, FormatEntryT::NAME_SIZE, m_format->getName());
            g_frtCurrent.kind = FormatEntryT::KIND_USER;
            g_frtCurrent.content = 1;
        }
        step = parseFormatLine(line);
    }
    // A repeated item (25) falls under the default: the items before it stay, those after it are
    // not read, and parsing goes on with the next line.
    switch (step)
    {
    case FORMAT_RC_FULL:
        return LINE_FULL;
    case FORMAT_RC_SYNTAX:
        return LINE_SYNTAX;
    case STEP_BAD_HEADER:
        return LINE_BAD_HEADER;
    default:
        // What the line applied before a refused item or the like stays.
        return LINE_ACCEPTED;
    }
}

bool FormatListC::parseFormatText(const char* text)
{
    if (text == nullptr)
        return false;
    // Holds MAX_LINE_LENGTH characters, one carriage return that is taken off again, and the zero.
    char line[MAX_LINE_LENGTH + 2];
    std::size_t at = 0;
    int number = 0;
    bool ok = true;
    while (ok)
    {
        if (at >= MAX_FILE_SIZE)
        {
            ok = false;
            break;
        }
        if (text[at] == END_OF_TEXT)
            break;
        std::size_t length = 0;
        bool tooLong = false;
        while (text[at] != '\n' && text[at] != END_OF_TEXT && at < MAX_FILE_SIZE)
        {
            if (length <= MAX_LINE_LENGTH)
                line[length++] = text[at];
            else
                tooLong = true;
            ++at;
        }
        if (at >= MAX_FILE_SIZE)
        {
            ok = false;
            break;
        }
        if (length > 0 && line[length - 1] == '\r' && text[at] == '\n')
            --length;
        if (length > MAX_LINE_LENGTH)
            tooLong = true;
        line[length] = '\0';
        // A zero byte inside the line is refused, because the line is handed on as a C string and
        // everything behind the zero would be lost.
        if (tooLong || std::memchr(line, '\0', length) != nullptr)
        {
            ok = false;
            break;
        }
        if (text[at] == '\n')
            ++at;
        ok = readFormatLine(line, number++) == LINE_ACCEPTED;
    }
    // The end mark is set after a refused text too, so the buffer does not run on into older
    // contents. A text without any line answers false.
    endFormatText();
    return ok && number > 0;
}

short FormatListC::parseFormatLine(const char* line)
{
    if (m_format == nullptr || !m_headerRead)
        return STEP_NOT_READY;
    if (line == nullptr)
        return FORMAT_RC_MISSING_ARGUMENT;
    const char* p = skipSpace(line);
    if (*p == '\0')
        return FORMAT_RC_DONE;
    return m_version == 1 ? parseVersion1Line(p) : parseVersion2Line(p);
}

short FormatListC::parseVersion1Line(const char* p)
{
    // The digit counts in '$' lines depend on the instrument line, so nothing can be parsed before
    // it.
    if (!m_instrumentRead)
        return STEP_BEFORE_INSTRUMENT;
    if (p[0] == '/' && p[1] == '/')
        return FORMAT_RC_DONE;
    if (p[0] == '$')
        return parseVersion1Format(p);
    const auto classOf = [](char c) -> std::uint8_t {
        return c == 'W' ? 1 : c == 'L' ? 2 : c == 'T' ? 3 : c == 'P' ? 4 : 0;
    };
    if (p[0] == '%' && p[1] == 'N')
    {
        if (!firstUse("%N "))
            return FORMAT_RC_SYNTAX;
        const char* name = skipSpace(p + 2);
        if (std::strlen(name) > FRT_NAME_LIMIT)
            return FORMAT_RC_SYNTAX;
        return m_format->setName(name) == FORMAT_RC_DONE ? FORMAT_RC_DONE : FORMAT_RC_SYNTAX;
    }
    if (p[0] == '#' && classOf(p[1]) != 0)
    {
        const char directive[4] = {p[0], p[1], ' ', '\0'};
        const char* letter = skipSpace(p + 2);
        if (!firstUse(directive) || *letter == '\0')
            return FORMAT_RC_SYNTAX;
        m_format->setUnitLetter(classOf(p[1]), *letter);
        return FORMAT_RC_DONE;
    }
    if (p[0] == '&' && classOf(p[1]) != 0)
    {
        const char directive[4] = {p[0], p[1], ' ', '\0'};
        double value = 0.0;
        char after = '\0';
        if (!firstUse(directive) || !readNumber(p + 2, value, after))
            return FORMAT_RC_SYNTAX;
        m_format->setScaleFactor(classOf(p[1]), value);
        return FORMAT_RC_DONE;
    }
    if (p[0] == '@' && p[1] == 'D' && (p[2] == 'd' || p[2] == 'f' || p[2] == 's'))
    {
        if (!firstUse(p) || std::strlen(p + 3) > FRT_MISSING_LIMIT)
            return FORMAT_RC_SYNTAX;
        const std::uint8_t kind = p[2] == 'd' ? FORMAT_KIND_INT32 : p[2] == 'f' ? FORMAT_KIND_DOUBLE : FORMAT_KIND_TEXT;
        return m_format->setMissingText(kind, p + 3) == FORMAT_RC_DONE ? FORMAT_RC_DONE : FORMAT_RC_SYNTAX;
    }
    return FORMAT_RC_SYNTAX;
}

short FormatListC::parseVersion1Format(const char* p)
{
    ++p;
    std::int32_t kind = 0, type = 0, code = 0, number = 0;
    // One digit each gives kind and type, then come the code and a number of three digits:
    // $12B3005"..." is kind 1, type 2, code 139 and number 5. Kind 3 has a code of four digits in
    // place of the two characters.
    if (!readDigits(p, 1, kind) || !readDigits(p, 1, type))
        return FORMAT_RC_SYNTAX;
    if (kind == 3)
    {
        if (!readDigits(p, 4, code))
            return FORMAT_RC_SYNTAX;
    }
    else
    {
        if (p[0] == '\0' || p[1] == '\0')
            return FORMAT_RC_SYNTAX;
        code = decodeLineCode(p[0], p[1]);
        if (code < 0)
            return FORMAT_RC_SYNTAX;
        p += 2;
    }
    if (!readDigits(p, 3, number))
        return FORMAT_RC_SYNTAX;
    p = skipSpace(p);
    if (*p != '"')
        return FORMAT_RC_SYNTAX;
    ++p;
    char text[FormatLineT::TEXT_SIZE];
    if (readQuoted(p, text, FRT_V1_TEXT_LIMIT) != FORMAT_RC_DONE)
        return FORMAT_RC_SYNTAX;
    // Types 4 and 5 end at the closing quote; they take neither fields nor items.
    if ((type == 4 || type == 5) && *p != '\0')
        return FORMAT_RC_SYNTAX;
    // Outside kind 3 a type 3 line has no fields, so its item list must begin right after the
    // quote.
    if (kind != 3 && type == 3 && *p != ';')
        return FORMAT_RC_SYNTAX;
    FormatLineKeyT key;
    key.kind = static_cast<std::uint8_t>(kind);
    key.type = static_cast<std::uint8_t>(type);
    key.code = code;
    key.number = static_cast<std::uint16_t>(number);
    FormatLineT* line = nullptr;
    if (m_format->addLine(key, line) != FORMAT_RC_DONE)
        return FORMAT_RC_FULL;
    line->setText(text);
    const int idDigits = m_fieldWidth == 3 ? 3 : 4;
    while (*p != '\0' && *p != ';')
    {
        std::int32_t unitClass = 0, valueKind = 0, unit = 0, flags = 0, id = 0;
        // With width 3 a field has 9 digits: 108001021 is class 1, kind 08, unit 00, flags 1 and
        // value 021. With width 4 it has 11, and 10800010021 reads as the same field.
        if (!readDigits(p, 1, unitClass) || !readDigits(p, 2, valueKind) || !readDigits(p, 2, unit) ||
            !readDigits(p, m_fieldWidth == 3 ? 1 : 2, flags) || !readDigits(p, idDigits, id))
            return FORMAT_RC_SYNTAX;
        // Units 0 and 1 are the format's letter and the instrument's setting. Any other unit must
        // belong to the field's class, so class 2 allows 20 to 29; class 0 is not checked.
        if (unitClass != 0 && unit > 1 && (unit < 10 * unitClass || unit > 10 * unitClass + 9))
            return FORMAT_RC_SYNTAX;
        FormatFieldT field;
        field.unitClass = static_cast<std::uint8_t>(unitClass);
        field.valueKind = static_cast<std::uint8_t>(valueKind);
        field.unit = static_cast<std::uint8_t>(unit);
        field.flags = static_cast<std::uint32_t>(flags);
        field.valueId = static_cast<std::uint16_t>(id);
        if (line->addField(field) != FORMAT_RC_DONE)
            return FORMAT_RC_FULL;
    }
    if (*p != ';')
        return FORMAT_RC_DONE;
    // A type 2 line may have fields but no item list, not even an empty one.
    if (type == 2)
        return FORMAT_RC_SYNTAX;
    ++p;
    const int itemDigits = m_fieldWidth == 3 ? 3 : 5;
    while (*p != '\0')
    {
        std::int32_t item = 0;
        if (!readDigits(p, itemDigits, item))
            return FORMAT_RC_SYNTAX;
        const short added = line->addItem(static_cast<std::uint32_t>(item));
        if (added != FORMAT_RC_DONE)
            return added;
    }
    return FORMAT_RC_DONE;
}

short FormatListC::parseVersion2Line(const char* p)
{
    if (p[0] == '#' && (p[1] == 'L' || p[1] == 'W'))
    {
        const char directive[4] = {p[0], p[1], ' ', '\0'};
        const char* letter = skipSpace(p + 2);
        const char* allowed = p[1] == 'L' ? "FMX" : "DGRSX";
        // The test for the zero must come before strchr(), which would find the zero that ends
        // allowed and report a match.
        if (!firstUse(directive) || *letter == '\0' || std::strchr(allowed, *letter) == nullptr)
            return FORMAT_RC_SYNTAX;
        m_format->setUnitLetter(p[1] == 'L' ? FORMAT_CLASS_LENGTH : FORMAT_CLASS_ANGLE, *letter);
        return FORMAT_RC_DONE;
    }
    if (p[0] == '%' && p[1] == 'N')
    {
        if (!firstUse("%N "))
            return FORMAT_RC_SYNTAX;
        const char* name = skipSpace(p + 2);
        if (std::strlen(name) > FRT_NAME_LIMIT)
            return FORMAT_RC_SYNTAX;
        return m_format->setName(name) == FORMAT_RC_DONE ? FORMAT_RC_DONE : FORMAT_RC_SYNTAX;
    }
    if (p[0] == '&' && (p[1] == 'C' || p[1] == 'P'))
        return FORMAT_RC_DONE;
    if (p[0] == '&' && (p[1] == 'L' || p[1] == 'W'))
    {
        const char directive[4] = {p[0], p[1], ' ', '\0'};
        double value = 0.0;
        char after = '\0';
        if (!firstUse(directive) || !readNumber(p + 2, value, after) || after != '\0')
            return FORMAT_RC_SYNTAX;
        m_format->setScaleFactor(p[1] == 'L' ? FORMAT_CLASS_LENGTH : FORMAT_CLASS_ANGLE, value);
        return FORMAT_RC_DONE;
    }
    if (p[0] == '$')
        return parseVersion2Record(p + 1);
    if (p[0] == '@' && p[1] == 'A')
    {
        // The letter's index in letters picks the item, so both must keep the same order: 'R' is
        // at index 2 and gives 106.
        const std::uint32_t items[] = {103, 102, 106, 101, 104};
        const char* letters = "AFRST";
        const char* at = p[2] != '\0' ? std::strchr(letters, p[2]) : nullptr;
        if (at == nullptr)
            return FORMAT_RC_SYNTAX;
        return parseVersion2Quoted(p + 3, 3, 0, items[at - letters]);
    }
    if (p[0] == '@' && p[1] == 'B' && (p[2] == 'A' || p[2] == 'E'))
        return parseVersion2Quoted(p + 3, p[2] == 'A' ? 4 : 5, 0, 0);
    if (p[0] == '@' && p[1] == '_')
    {
        const std::int32_t code = v2LetterCode(p[2]);
        if (code < 0)
            return FORMAT_RC_SYNTAX;
        return parseVersion2Quoted(p + 3, 2, code, 0);
    }
    return FORMAT_RC_SYNTAX;
}

short FormatListC::parseVersion2Quoted(const char* p, std::uint8_t type, std::int32_t code, std::uint32_t item)
{
    // The quote must follow the directive directly, without a space. What stands behind the
    // closing quote is not looked at.
    if (*p != '"')
        return FORMAT_RC_SYNTAX;
    ++p;
    char text[FormatLineT::TEXT_SIZE];
    if (readQuoted(p, text, FRT_V1_TEXT_LIMIT) != FORMAT_RC_DONE)
        return FORMAT_RC_SYNTAX;
    FormatLineKeyT key;
    key.kind = 1;
    key.type = type;
    key.code = code;
    FormatLineT* line = nullptr;
    if (m_format->addLine(key, line) != FORMAT_RC_DONE)
        return FORMAT_RC_FULL;
    line->setText(text);
    // 0 means that the line has no item; addItem() would refuse it as a first item.
    return item != 0 ? line->addItem(item) : FORMAT_RC_DONE;
}

short FormatListC::parseVersion2Record(const char* p)
{
    p = skipSpace(p);
    const std::int32_t code = v2LetterCode(*p);
    if (code < 0)
        return FORMAT_RC_SYNTAX;
    p = skipSpace(p + 1);
    if (*p != '"')
        return FORMAT_RC_SYNTAX;
    ++p;
    // The limit covers the template, its closing quote and the value ids together, so a long
    // template leaves less room for ids.
    if (std::strlen(p) > FRT_V2_REST_LIMIT)
        return FORMAT_RC_SYNTAX;
    char text[FormatLineT::TEXT_SIZE];
    if (readQuoted(p, text, FRT_V1_TEXT_LIMIT) != FORMAT_RC_DONE)
        return FORMAT_RC_SYNTAX;
    FormatLineKeyT key;
    key.kind = 1;
    key.type = 7;
    key.code = code;
    FormatLineT* line = nullptr;
    if (m_format->addLine(key, line) != FORMAT_RC_DONE)
        return FORMAT_RC_FULL;
    line->setText(text);
    // Value ids follow in groups of three digits without separators: "021022" gives fields for 21
    // and 22. A short group or a space is a syntax error.
    while (*p != '\0')
    {
        std::int32_t id = 0;
        if (!readDigits(p, 3, id))
            return FORMAT_RC_SYNTAX;
        FormatFieldT field;
        field.unitClass = FORMAT_CLASS_NONE;
        field.unit = FORMAT_UNIT_LETTER;
        field.flags = FIELD_SCALE;
        field.valueId = static_cast<std::uint16_t>(id);
        if (line->addField(field) != FORMAT_RC_DONE)
            return FORMAT_RC_FULL;
    }
    return FORMAT_RC_DONE;
}

short FormatListC::attachPrintEngine()
{
    // A selected user format must be the one loaded from that very position, and the engine must
    // accept it; otherwise the answer is 0 and the temporary pool is not touched. For any other
    // selection the engine is not attached and only the pool is cleaned.
    const std::int32_t selected = getSelectedFormatIndex();
    if (isUserFormatIndex(selected) &&
        (!g_frtLoaded || g_frtLoadedPosition != selected || CPSEngineQuill::instance().attach(m_format) != 1))
        return 0;
    devCleanTempPool();
    return 1;
}

short FormatListC::startPrintContext()
{
    constexpr std::int16_t FRT_FIXED_POINT_CODE = 14;
    // The conditions are those of attachPrintEngine(), but the engine is started for scanning.
    // They are tested from left to right, so startScan() is not called unless the loaded position
    // matches the selection.
    const std::int32_t selected = getSelectedFormatIndex();
    if (isUserFormatIndex(selected) &&
        (!g_frtLoaded || g_frtLoadedPosition != selected ||
         CPSEngineQuill::instance().startScan(m_format, FRT_FIXED_POINT_CODE) != 1))
        return 0;
    devCleanTempPool();
    return 1;
}
