/*
 * Runs a file browser on a shared list object: a folder is read into the list, a page of rows is
 * drawn from it, and keys, taps and softkeys move, open, pick, delete, rename or format. The list
 * carries path, selection, mode and result, so they outlast the dialog; the dialog itself holds
 * the cursor row and the search pattern. Path and pattern must change together, and the list must
 * be filled before the page is drawn. Events enter through handleEvent and leave as commands, and
 * a picked entry ends the dialog with a result code left in the list.
 */
#include "app/data/files/FileManagerMainDlgC.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TitleStringAdgC.h"
#include "app/data/files/FMGInvalidFileNameDlgC.h"
#include "app/data/files/FileManagerDeleteFileDlgC.h"
#include "app/data/files/FileManagerDeleteFolderDlgC.h"
#include "app/data/files/FileManagerFormatDiskDlgC.h"
#include "app/data/files/FileManagerFormatDoneDlgC.h"
#include "app/data/files/FileManagerNewFolderDlgC.h"
#include "app/data/files/FileManagerRenameDlgC.h"
#include "app/data/files/FileManagerResultT.h"
#include "app/data/files/FileNameRules.h"
#include "app/data/files/DamUploadCFGDlgC.h"
#include "app/data/files/DamXExtensionDlgC.h"
#include "app/data/files/FileListC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/KeySequence.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/TouchEvtC.h"
#include "app/graphics/BusyStateAdgC.h"
#include "app/graphics/RectT.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/DTXDiscDlgC.h"
#include "app/services/DamDataDeletedDlgC.h"
#include "app/services/InvalidDataDlgC.h"
#include "app/services/TextServices.h"
#include "app/upload/FWULanguageErrorMbxC.h"
#include "app/upload/FWUVersionErrorMbxC.h"
#include "app/upload/FwuPackageScan.h"
#include "app/services/SettingsCacheC.h"
#include "devices/Loader/LDR/LoaderManagerIC.h"
#include "platform/ClockC.h"
#include "platform/FileC.h"
#include "platform/FileSystem.h"
#include "platform/FindFileC.h"
#include "platform/LocalTime.h"
#include "platform/Text.h"

namespace
{
constexpr std::int16_t FMG_SOFTKEY_ON = 0;
constexpr std::int16_t FMG_SOFTKEY_OFF = 2;
constexpr std::int32_t FMG_ROW_OFF = 2;
// checkImportFile judges a file by this many bytes from its start, so a marker line that ends
// later is not found.
constexpr std::size_t FMG_CHECK_BYTES = 256;
// The characters the refusal box's name field shows (its layout's width).
constexpr std::size_t FMG_REFUSED_NAME_SHOWN = 31;
constexpr std::uint16_t FMG_OBJECT_VERSION_LEVEL = 710;
constexpr std::uint16_t FMG_OBJECT_LANGUAGE = 716;
// The lowest main version accepted in an object of type 710: 3 is refused, 4 passes.
constexpr std::uint16_t FMG_LOWEST_VERSION_LEVEL = 4;
// The scan skips names that start with "..", so no real folder can be mistaken for this row.
constexpr const char16_t* FMG_PARENT = u"...";
constexpr const char16_t* FMG_ALL = u"\\*.*";

bool equalsNoCase(const std::u16string& a, const char16_t* b)
{
    return plat::equalsNoCase(a, b);
}

bool isParent(const FileEntryT& entry)
{
    return std::u16string(entry.name) == FMG_PARENT;
}

// Fills up with blanks but does not cut: a text already wider than the width comes back unchanged.
std::u16string padded(std::u16string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), u' ');
    return text;
}

// A text longer than the fixed string holds loses its end here.
FixStringT fix(const std::u16string& text)
{
    FixStringT value;
    value.assignWide(text.substr(0, FixStringT::MAX_LENGTH).c_str());
    return value;
}

// For plain byte texts ending in zero. The cast keeps a byte above 0x7F at its own value, 0xE9
// becoming 0x00E9, where a signed char would widen to 0xFFE9.
std::u16string wide(const char* text)
{
    std::u16string out;
    for (const char* p = text; *p != 0; ++p)
        out.push_back(static_cast<unsigned char>(*p));
    return out;
}

// A header line of the file: its text followed by a line end, LF or CR LF
// (files made on a computer end their lines with CR LF).
bool containsLine(const char* bytes, std::size_t count, const char* line)
{
    // Built with its count because the bytes need not end in zero. The line end is part of the
    // search, so "CODELIST2" does not match "CODELIST", and neither does a marker that stops at
    // the last byte read.
    const std::string haystack(bytes, count);
    return haystack.find(std::string(line) + "\n") != std::string::npos ||
           haystack.find(std::string(line) + "\r\n") != std::string::npos;
}
} // namespace

// Creates the widgets, which the dialog owns, while the list is a shared instance. Each text field
// is given a pointer to a member text, which is why showPage writes those members and not the
// fields. A select flag other than 0 means picking: the extra column is shown first. The character
// width of 9 holds until layout measures the real one.
FileManagerMainDlgC::FileManagerMainDlgC(std::int16_t dialogId, std::int32_t selectFlag)
    : UserDialogAdgC(dialogId), m_command(CMD_KIND_USER, static_cast<std::uint16_t>(dialogId)), m_title(nullptr),
      m_folderField(nullptr), m_nameHeadField(nullptr), m_nameFields(), m_infoHeadField(nullptr), m_infoFields(),
      m_softkeys(nullptr), m_list(FileListC::instance(FileListC::OWNER_FILE_MANAGER)), m_cursorRow(0),
      m_infoColumn(selectFlag != 0 ? INFO_EXTRA : INFO_DATE), m_visibleRows(ROWS), m_charWidth(9),
      m_selectFlag(selectFlag), m_firstActivation(true), m_reload(false)
{
    // Widget ids are the dialog id plus an offset; focusRow and filterCommand rely on this to get
    // from a row to its id and from an id to its softkey.
    auto field = [this](std::int16_t offset, FixStringT* text) {
        auto* adget = new StringAdgC(static_cast<std::int16_t>(getId() + offset), text, nullptr);
        // Shown as given: the texts carry their own blanks.
        adget->setAlignment(StringAdgC::ALIGN_NONE);
        return adget;
    };
    m_title = new TitleStringAdgC(static_cast<std::int16_t>(getId() + TITLE), &m_shownTitle);
    m_folderField = field(FOLDER_LINE, &m_folderLine);
    m_nameHeadField = field(NAME_HEAD, &m_nameHead);
    for (int row = 0; row < ROWS; ++row)
    {
        m_nameFields[row] = field(static_cast<std::int16_t>(FIRST_NAME + row), &m_names[row]);
        m_nameFields[row]->setSecondFlag(true);
    }
    m_infoHeadField = field(INFO_HEAD, &m_infoHead);
    for (int row = 0; row < ROWS; ++row)
        m_infoFields[row] = field(static_cast<std::int16_t>(FIRST_INFO + row), &m_infos[row]);
    m_softkeys = new SoftkeysAdgC(static_cast<std::int16_t>(getId() + SOFTKEYS));
    // The softkeys share one command, so the command does not tell which was pressed;
    // filterCommand asks the softkey widget for that. The loop also needs the offsets from
    // SK_NEW_FOLDER to SK_SELECT to be consecutive.
    for (std::int16_t offset = SK_NEW_FOLDER; offset <= SK_SELECT; ++offset)
        m_softkeys->addSoftkey(softkeyId(offset), &m_command);
    m_nameHead.loadText(TEXT_NAME_HEAD);
}

// Hides the dialog while its widgets still exist, then deletes them in reverse order of creation.
// The list is shared and is not deleted here.
FileManagerMainDlgC::~FileManagerMainDlgC()
{
    hide();
    delete m_softkeys;
    for (int row = ROWS - 1; row >= 0; --row)
        delete m_infoFields[row];
    delete m_infoHeadField;
    for (int row = ROWS - 1; row >= 0; --row)
        delete m_nameFields[row];
    delete m_nameHeadField;
    delete m_folderField;
    delete m_title;
}

// One unusable row is enough to make the whole dialog unusable. The list is the one pointer tested
// for null, as the constructor creates the widgets itself.
bool FileManagerMainDlgC::isUsable() const
{
    if (!UserDialogAdgC::isUsable() || m_list == nullptr || !m_title->isUsable() || !m_folderField->isUsable() ||
        !m_nameHeadField->isUsable() || !m_infoHeadField->isUsable() || !m_softkeys->isUsable())
        return false;
    for (int row = 0; row < ROWS; ++row)
        if (!m_nameFields[row]->isUsable() || !m_infoFields[row]->isUsable())
            return false;
    return true;
}

std::u16string FileManagerMainDlgC::root()
{
    // Callers append "\" and a name, so the fallback has no "\" at its end.
    const char16_t* path = devGetRemovableMemoryPath();
    return path != nullptr ? path : u"\\Hard Disk";
}

std::int32_t FileManagerMainDlgC::getMode() const
{
    // The mode is the target code kept in the shared list and is read afresh at each call. Without
    // a list the dialog behaves as in browsing.
    return m_list != nullptr ? m_list->getTargetCode() : fmg::MODE_EXPLORE;
}

bool FileManagerMainDlgC::isExportMode() const
{
    // While this holds, the cursor keys, the row focus and the opening of folders are switched
    // off, and Back ends the dialog instead of climbing a folder.
    const std::int32_t mode = getMode();
    return mode >= fmg::MODE_FIRST_TARGET && mode <= fmg::MODE_LAST_TARGET;
}

bool FileManagerMainDlgC::isEmpty() const
{
    return m_list == nullptr || m_list->getCount() == 0;
}

// Gives 0 for an empty list as well as for one entry, so a caller that must tell them apart has to
// ask isEmpty first.
int FileManagerMainDlgC::lastIndex() const
{
    return isEmpty() ? 0 : static_cast<int>(m_list->getCount()) - 1;
}

void FileManagerMainDlgC::setText(char16_t (&field)[256], const std::u16string& text)
{
    // A field has 256 units and the last is kept for the closing zero, so a longer text is cut to
    // 255.
    const std::size_t n = std::min<std::size_t>(text.size(), 255);
    std::copy(text.begin(), text.begin() + static_cast<long>(n), field);
    field[n] = 0;
}

// fillList searches by this pattern and goUp cuts the folder back out of it, so it has to be set
// again whenever the list's path changes.
void FileManagerMainDlgC::setPattern(const std::u16string& folder)
{
    m_pattern = folder + FMG_ALL;
}

// --- texts -------------------------------------------------------------

std::u16string FileManagerMainDlgC::decorate(const std::u16string& text, int charWidth, bool rightAligned)
{
    // Puts "|" before a column text and pads it to the column width, 10 places for character width
    // 9 and 9 places for width 10. With width 9, "1.50" becomes "|1.50" and five blanks, or
    // right-aligned "|", four blanks, "1.50" and one blank. At other widths the text comes back
    // bare.
    std::size_t column = 0;
    if (charWidth == 9)
        column = 10;
    else if (charWidth == 10)
        column = 9;
    else
        return text;
    std::u16string out = u"|";
    // The size test also guards the subtraction, which is unsigned: a text of 9 units would
    // otherwise wrap to a huge count of blanks.
    if (rightAligned && text.size() + 1 < 9)
        out.append(9 - 1 - text.size(), u' ');
    out += text;
    return padded(out, column);
}

std::u16string FileManagerMainDlgC::shownName(const FileEntryT& entry, std::size_t column)
{
    const std::u16string name = entry.name;
    const bool folder = entry.kind == FILE_ENTRY_FOLDER && !isParent(entry);
    // The first character decides for the whole name: above 0x80 the characters are taken as wide,
    // and fewer of them are shown.
    const bool wideFirst = !name.empty() && name.front() > 0x80;
    std::u16string shown;
    if (folder)
    {
        shown = std::u16string(1, FOLDER_SYMBOL) + name;
        // The cut counts the folder symbol too. At 18, a longer name keeps the symbol, its first
        // 16 characters and "~".
        const std::size_t cut = wideFirst ? 10 : 18;
        if (shown.size() > cut)
            shown = shown.substr(0, cut - 1) + u"~";
    }
    else
    {
        shown = name;
        const std::size_t limit = wideFirst ? 11 : 18;
        // A long file name keeps its start and its last four characters, so that a three-letter
        // extension stays readable: "measurement_north.dxf" has 21 characters and becomes
        // "measurement_n~.dxf", 13 + 1 + 4 = 18.
        const std::size_t head = wideFirst ? 6 : 13;
        if (shown.size() > limit)
            shown = shown.substr(0, head) + u"~" + shown.substr(shown.size() - 4);
    }
    return padded(shown, wideFirst ? 10 : column);
}

// Drops leading folders one by one until the line fits. "\Hard Disk\Jobs\North\Site" with limit 15
// first becomes "...\Jobs\North\Site" with 19 characters, then "...\North\Site" with 14, which
// fits.
std::u16string FileManagerMainDlgC::shortenFolderLine(const std::u16string& folder, std::size_t limit)
{
    std::u16string text = folder;
    while (text.size() > limit)
    {
        const std::size_t second = text.find(u'\\', 1);
        if (second == std::u16string::npos || limit < 3)
        {
            // Nothing is left to drop between two "\", so the end of the text is kept behind the
            // dots: limit 32 leaves its last 29 characters.
            const std::size_t keep = limit >= 3 ? limit - 3 : 0;
            return u"..." + text.substr(text.size() - keep);
        }
        // One folder at a time: the leading part before the second "\" goes.
        const std::u16string rest = text.substr(second);
        // A text shortened before starts with "...", and the "\" found is the one right behind the
        // dots. The folder after it has to go, because cutting at this "\" would give the same
        // text again and the loop would not end.
        if (text.compare(0, second, u"...") == 0)
        {
            const std::size_t next = rest.find(u'\\', 1);
            if (next == std::u16string::npos)
            {
                const std::size_t keep = limit >= 3 ? limit - 3 : 0;
                return u"..." + text.substr(text.size() - keep);
            }
            text = u"..." + rest.substr(next);
        }
        else
        {
            text = u"..." + rest;
        }
    }
    return text;
}

int FileManagerMainDlgC::pageCount(std::size_t count)
{
    // An empty list still counts as one page, so the title reads 1/1. Otherwise the division
    // rounds up: ROWS entries make one page, ROWS + 1 make two.
    return count == 0 ? 1 : static_cast<int>((count - 1) / ROWS + 1);
}

// Moving by single rows lets a page start anywhere, at index - row. As soon as the last entry is
// within ROWS of that start, the last page number is given. With index 5 in row 2 the page starts
// at 3, so this happens when count - 1 is below 3 + ROWS.
int FileManagerMainDlgC::shownPage(std::size_t count, int index, int row)
{
    const int pages = pageCount(count);
    if (count > 0 && static_cast<int>(count) - 1 < ROWS - row + index)
        return pages;
    return index / ROWS + 1;
}

std::u16string FileManagerMainDlgC::extensionOf(const std::u16string& name)
{
    // Takes the text after the last dot: "a.b.dxf" gives "dxf". A name without a dot and a name
    // ending in one both give an empty text.
    const std::size_t dot = name.rfind(u'.');
    return dot == std::u16string::npos ? std::u16string() : name.substr(dot + 1);
}

// Goes by the name alone and ignores case, so a folder called "jobs" is protected at any depth,
// not just below the root. Both the softkey states and the actions themselves ask here, which
// keeps the two in agreement.
bool FileManagerMainDlgC::isProtected(const FileEntryT& entry)
{
    const std::u16string name = entry.name;
    if (entry.kind == FILE_ENTRY_FOLDER)
        return isParent(entry) || equalsNoCase(name, u"System") || equalsNoCase(name, u"Formats") ||
               equalsNoCase(name, u"Codes") || equalsNoCase(name, u"Jobs") || equalsNoCase(name, u"DB");
    if (name.rfind(u'.') == std::u16string::npos)
        return false;
    const std::u16string extension = extensionOf(name);
    return equalsNoCase(extension, u"fw") || equalsNoCase(extension, u"lay") || equalsNoCase(extension, u"key") ||
           equalsNoCase(extension, u"def");
}

FileManagerMainDlgC::TimeFormatT FileManagerMainDlgC::timeFormat()
{
    TimeFormatT format;
    // Local time minus UTC in milliseconds, 3600000 for a zone one hour ahead, give or take the
    // moment between the two clock readings. It is taken once per filling, so the rows of one list
    // are shifted alike.
    format.offsetMs = plat::systemTimeToMs(plat::getLocalTime()) - plat::ClockC::utcMs();
    // Every list of files shows its dates in the regional order.
    format.dateFormat = static_cast<short>(shortDateOrder());
    return format;
}

void FileManagerMainDlgC::setEntryTimes(FileEntryT& entry, std::int64_t seconds, const TimeFormatT& format,
                                        int charWidth)
{
    // The file time is in seconds and the offset in milliseconds, hence the factor before the two
    // are added.
    const plat::SystemTimeT local = plat::msToSystemTime(seconds * 1000 + format.offsetMs);
    char text[32] = {};
    std::snprintf(text, sizeof text, "%.2d:%.2d:%.2d", local.hour, local.minute, local.second);
    setText(entry.time, decorate(wide(text), charWidth, false));
    formatShortDate(format.dateFormat, local.day, local.month, local.year, text, sizeof text);
    setText(entry.date, decorate(wide(text), charWidth, false));
}

// --- the list ----------------------------------------------------------

void FileManagerMainDlgC::fillList()
{
    if (m_list == nullptr)
        return;
    m_list->clear();
    // Below the root an entry "..." is added that leads one folder up. At the root it is left out,
    // as there is nowhere to go.
    if (m_pattern != root() + FMG_ALL)
    {
        FileEntryT parent;
        parent.kind = FILE_ENTRY_FOLDER;
        setText(parent.name, FMG_PARENT);
        // A decorated blank instead of an empty text, so the column's bar runs on through this row
        // too.
        const std::u16string blank = decorate(u" ", m_charWidth, false);
        setText(parent.date, blank);
        setText(parent.time, blank);
        setText(parent.size, blank);
        setText(parent.extra, blank);
        m_list->addEntry(parent);
    }
    const TimeFormatT times = timeFormat();
    // Format files are hidden, except from the import selections: there the
    // content check and the format-file import are waiting for them, and a
    // hidden file could never be picked.
    const std::int32_t mode = getMode();
    const bool showFormats = mode >= fmg::MODE_IMPORT && mode <= fmg::MODE_IMPORT_CONFIG;
    plat::FindFileC find;
    plat::FindDataT data;
    // Any code other than Ok ends the loop, an error just like the end of the search. A folder
    // that cannot be read therefore shows as an empty one, with the parent row if it lies below
    // the root.
    for (plat::Rc rc = find.findFirst(m_pattern, data); rc == plat::Rc::Ok; rc = find.findNext(data))
    {
        const std::u16string& name = data.name;
        // rfind with position 0 tests the beginning of the name, so this drops ".." and any other
        // name starting with two dots.
        if (name == u"." || name.rfind(u"..", 0) == 0)
            continue;
        if (!showFormats && (name.find(u".FRT") != std::u16string::npos || name.find(u".frt") != std::u16string::npos))
            continue;
        // What a stick cannot hold is not offered: links, names with
        // characters no stick takes, names longer than an entry.
        if ((data.attributes & plat::FA_REPARSE_POINT) != 0 || !isListableName(name) || name.size() > FILE_NAME_MAX)
            continue;
        FileEntryT entry;
        setText(entry.name, name);
        if ((data.attributes & plat::FA_DIRECTORY) != 0)
        {
            entry.kind = FILE_ENTRY_FOLDER;
            setText(entry.size, decorate(u" ", m_charWidth, false));
        }
        else
        {
            entry.kind = FILE_ENTRY_FILE;
            // 1536 bytes give "1.50". Two decimals and right alignment put the decimal points of
            // the rows below each other.
            const float kib = static_cast<float>(static_cast<std::uint32_t>(data.size)) * (1.0f / 1024.0f);
            char text[32] = {};
            std::snprintf(text, sizeof text, "%.2f", static_cast<double>(kib));
            setText(entry.size, decorate(wide(text), m_charWidth, true));
        }
        // Folders have no creation time on this host: their last write shows.
        setEntryTimes(entry, data.lastWriteTime, times, m_charWidth);
        // This column is for versions, which the firmware list enters in its own fillList.
        setText(entry.extra, u" ");
        m_list->addEntry(entry);
    }
    if (m_list->getCount() > 1)
        m_list->sort();
}

void FileManagerMainDlgC::reloadFolder(bool flag)
{
    if (!flag || m_list == nullptr)
        return;
    // Takes the pattern from the list's path again, so that both agree before the folder is read.
    setPattern(m_list->getPath());
    fillList();
}

// --- activation --------------------------------------------------------

void FileManagerMainDlgC::layout()
{
    // The sample has six characters, so a measured width of 54 gives 9. This must be known before
    // the list is filled, because fillList stores texts already decorated for that width.
    const std::int32_t width = getTextWidth(fix(u"AB12.:"));
    if (width > 0)
        m_charWidth = width / 6;
    const std::int32_t height = getTextExtentHeight(u"AB12.:") - 1;
    if (height > 0)
    {
        const std::int32_t top = devHasProperty(static_cast<CSV::SensorTypePropertyT>(23)) ? 53 : 0;
        const std::int32_t area = 240 - top - height - 24;
        // With height 16 and top 53 the area is 240 - 53 - 16 - 24 = 147, which holds 9 lines, and
        // 9 - 2 leaves 7 rows. The clamp keeps at least one row for the cursor and no more than
        // there are widgets.
        m_visibleRows = std::clamp(area / height - 2, 1, ROWS);
    }
    // Rows that do not fit are switched off; showPage leaves the same rows blank.
    for (int row = m_visibleRows; row < ROWS; ++row)
    {
        m_nameFields[row]->setEditState(this, FMG_ROW_OFF);
        m_infoFields[row]->setEditState(this, FMG_ROW_OFF);
    }
    for (int row = 0; row < m_visibleRows; ++row)
    {
        m_nameFields[row]->setEditState(this, LeafAdgC::EDIT_IDLE);
        m_infoFields[row]->setEditState(this, LeafAdgC::EDIT_IDLE);
    }
}

void FileManagerMainDlgC::loadBaseTitle()
{
    const std::int32_t mode = getMode();
    TEXT_ID title = 0;
    if (mode == fmg::MODE_EXPLORE)
        title = TEXT_EXPLORE_TITLE;
    else if ((mode >= fmg::MODE_IMPORT && mode <= fmg::MODE_IMPORT_CONFIG) || mode == fmg::MODE_FIRMWARE)
        title = TEXT_SELECT_TITLE;
    else if (mode == fmg::MODE_BACKUP)
        title = TEXT_BACKUP_TITLE;
    else if (mode >= fmg::MODE_FIRST_TARGET && mode <= fmg::MODE_LAST_TARGET)
        title = TEXT_TARGET_TITLE;
    // Has to follow the chain above, since it replaces the title chosen there for these two modes.
    if (mode == fmg::MODE_IMPORT_FORMATS || mode == fmg::MODE_IMPORT_CODES)
        title = TEXT_TARGET_TITLE;
    // Title 0 stands for a mode without a title. Clearing leaves just the page numbers that
    // showPage appends.
    if (title != 0)
        m_baseTitle.loadText(title);
    else
        m_baseTitle.clear();
}

void FileManagerMainDlgC::applyStartFolder()
{
    // A path already in the list is kept, so a dialog opened again starts where the last one
    // stood.
    if (m_list == nullptr || m_list->getPath()[0] != 0)
        return;
    const std::int32_t mode = getMode();
    const std::u16string base = root();
    std::u16string folder = base;
    if (mode == fmg::MODE_IMPORT)
    {
        SettingsCacheC* cache = SettingsCacheC::instance();
        const char16_t* last = cache != nullptr ? cache->getLastFolder() : nullptr;
        // The remembered folder is taken if it is not empty and the check returns 0; otherwise
        // importing starts in Jobs.
        if (last != nullptr && last[0] != 0 && devFileExistExInf(last) == 0)
            folder = last;
        else
            folder = base + u"\\Jobs";
    }
    else if (mode == fmg::MODE_IMPORT_JOBS || mode == fmg::MODE_IMPORT_CONFIG ||
             (mode >= fmg::MODE_FIRST_TARGET && mode <= 10))
        folder = base + u"\\Jobs";
    else if (mode == fmg::MODE_IMPORT_FORMATS || mode == 11 || mode == 12)
        folder = base + u"\\Formats";
    else if (mode == fmg::MODE_IMPORT_CODES || mode == 13)
        folder = base + u"\\Codes";
    else if (mode == 14)
        folder = base + u"\\System";
    // A mode that matches no branch starts at the root.
    m_list->setPath(folder.c_str());
}

// Runs once, at the first activation and not in the constructor: fillList is virtual, and a call
// from the base constructor would not reach the override of a derived list. The order matters, as
// filling needs the character width from layout and the pattern, which in turn needs the start
// folder.
void FileManagerMainDlgC::firstActivation()
{
    m_firstActivation = false;
    layout();
    loadBaseTitle();
    applyStartFolder();
    if (m_list == nullptr)
        return;
    setPattern(m_list->getPath());
    fillList();
    if (!isEmpty())
    {
        // The selection comes from the shared list and may belong to a folder with more entries,
        // so it is pulled back to the last one.
        if (m_list->getSelected() > lastIndex())
            m_list->setSelected(static_cast<std::uint16_t>(lastIndex()));
        // The row was stored by endWithResult or deleteSelected. It is limited first by the number
        // of entries, then by the rows that fit the screen.
        m_cursorRow = std::min<int>(m_list->getLineIndex(), lastIndex());
        m_cursorRow = std::min(m_cursorRow, m_visibleRows - 1);
        focusRow();
    }
    else
    {
        m_softkeys->setSoftkeyState(softkeyId(SK_SELECT), FMG_SOFTKEY_OFF);
    }
}

void FileManagerMainDlgC::activate()
{
    UserDialogAdgC::activate();
    if (m_firstActivation)
        firstActivation();
    // Set by openDialog: the dialog opened from here may have made or renamed something. The
    // folder is read first and the entry then looked up by name, because sorting can have moved it
    // to another index.
    if (m_reload)
    {
        reloadFolder(true);
        selectAgainByName();
        m_reload = false;
    }
    showPage();
    m_softkeys->setSoftkeyState(softkeyId(SK_NEW_FOLDER), FMG_SOFTKEY_ON);
    updateSoftkeys();
    focusRow();
}

void FileManagerMainDlgC::deactivate()
{}

// --- the page ----------------------------------------------------------

void FileManagerMainDlgC::showPage()
{
    if (m_list == nullptr)
        return;
    // Name column and info column both depend on the character width; widths other than 9 get 18
    // places for the name.
    const std::size_t column = m_charWidth == 9 ? 20 : 18;
    const std::size_t infoWidth = m_charWidth == 9 ? 10 : (m_charWidth == 10 ? 9 : 10);
    const std::size_t count = m_list->getCount();
    const int index = m_list->getSelected();
    // The entry in the top row. Index 12 with the cursor in row 3 starts the page at 9. When the
    // row is larger than the index, the page starts at the index itself, so the start does not
    // fall below 0.
    const int first = m_cursorRow > index ? index : index - m_cursorRow;
    for (int row = 0; row < ROWS; ++row)
    {
        std::u16string name = padded(u"", column);
        std::u16string info = padded(u"", infoWidth);
        FileEntryT entry;
        // Rows past the last entry or below the visible ones keep the blank texts made above,
        // which wipes what they showed before.
        if (row < m_visibleRows && m_list->getEntry(static_cast<std::size_t>(first + row), entry) != 0)
        {
            name = shownName(entry, column);
            switch (m_infoColumn)
            {
            case INFO_TIME:
                info = entry.time;
                break;
            case INFO_SIZE:
                info = entry.size;
                break;
            case INFO_EXTRA:
                info = entry.extra;
                break;
            default:
                info = entry.date;
                break;
            }
        }
        m_names[row] = fix(name);
        m_infos[row] = fix(info);
    }
    TEXT_ID head = TEXT_DATE_HEAD;
    if (m_infoColumn == INFO_TIME)
        head = TEXT_TIME_HEAD;
    else if (m_infoColumn == INFO_SIZE)
        head = TEXT_SIZE_HEAD;
    else if (m_infoColumn == INFO_EXTRA)
        head = TEXT_EXTRA_HEAD;
    FixStringT headText;
    headText.loadText(head);
    m_infoHead = fix(decorate(headText.data(), m_charWidth, false));

    const std::size_t limit = m_charWidth == 9 ? 32 : 28;
    m_folderLine = fix(padded(shortenFolderLine(m_list->getPath(), limit), limit));

    // Starts again from the base title each time; appending to the shown title would pile up the
    // page numbers.
    m_shownTitle = m_baseTitle;
    const int pages = pageCount(count);
    // With more than 99 pages the numbers are left out of the title.
    if (pages <= 99)
    {
        FixStringT suffix;
        suffix.format(" %d/%d", shownPage(count, index, m_cursorRow), pages);
        m_shownTitle.append(suffix);
    }
}

void FileManagerMainDlgC::focusRow()
{
    if (isExportMode())
        return;
    // Relies on the name rows having consecutive ids from FIRST_NAME on.
    focusById(static_cast<std::int16_t>(getId() + FIRST_NAME + m_cursorRow));
}

void FileManagerMainDlgC::updateSoftkeys()
{
    if (m_list == nullptr)
        return;
    FileEntryT entry;
    // With nothing selected the entry holds no data, so the result is tested before the entry is
    // looked at, here and in the conditions below.
    const bool any = m_list->getEntry(m_list->getSelected(), entry) != 0;
    const bool locked = !any || isProtected(entry);
    m_softkeys->setSoftkeyState(softkeyId(SK_DELETE), locked ? FMG_SOFTKEY_OFF : FMG_SOFTKEY_ON);
    m_softkeys->setSoftkeyState(softkeyId(SK_RENAME), locked ? FMG_SOFTKEY_OFF : FMG_SOFTKEY_ON);
    const std::int32_t mode = getMode();
    // Importing needs a file, so a folder switches Select off. For a backup the entry has to be
    // named BACKUP, in any case. Other modes leave the Select softkey as it is.
    if (mode >= fmg::MODE_IMPORT && mode <= fmg::MODE_IMPORT_CONFIG)
        m_softkeys->setSoftkeyState(softkeyId(SK_SELECT),
                                    any && entry.kind == FILE_ENTRY_FILE ? FMG_SOFTKEY_ON : FMG_SOFTKEY_OFF);
    else if (mode == fmg::MODE_BACKUP)
        m_softkeys->setSoftkeyState(softkeyId(SK_SELECT), any && equalsNoCase(entry.name, u"BACKUP")
                                                              ? FMG_SOFTKEY_ON
                                                              : FMG_SOFTKEY_OFF);
    // Comes last because it overrides the state set above: a list opened for picking offers no
    // renaming.
    if (m_selectFlag != 0)
        m_softkeys->setSoftkeyState(softkeyId(SK_RENAME), FMG_SOFTKEY_OFF);
}

// --- moving ------------------------------------------------------------

void FileManagerMainDlgC::cursorUp()
{
    if (isEmpty() || isExportMode())
        return;
    // Selection and cursor row move together. Once the cursor is in the top row just the selection
    // moves, which scrolls the page: index 9 in row 0 becomes index 8 in row 0.
    if (m_list->getSelected() > 0)
        m_list->moveSelectionBack(1);
    if (m_cursorRow > 0)
        --m_cursorRow;
    showPage();
}

void FileManagerMainDlgC::cursorDown()
{
    if (isEmpty() || isExportMode())
        return;
    if (m_list->getSelected() < lastIndex())
        m_list->moveSelectionForward(1);
    // The cursor stops in the last visible row, or on the last entry of a short list. From there
    // on the selection alone moves, and the page scrolls by one entry.
    if (m_cursorRow < m_visibleRows - 1 && m_cursorRow < lastIndex())
        ++m_cursorRow;
    showPage();
}

void FileManagerMainDlgC::pageForward()
{
    if (m_list == nullptr)
        return;
    const int count = static_cast<int>(m_list->getCount());
    // Up to ROWS entries make a single page, and paging leaves the selection as it is.
    if (count > ROWS)
    {
        const int index = m_list->getSelected();
        // Index of the first entry on the last page: with 2 * ROWS + 3 entries the last index is 2
        // * ROWS + 2, the remainder 2, and the page starts at 2 * ROWS.
        const int lastPageStart = (count - 1) - (count - 1) % ROWS;
        // Three cases, with the cursor row kept in each. Short of the last page the selection
        // moves on by ROWS. If the last entry is already within the page, it wraps: index = cursor
        // row puts entry 0 at the top. Otherwise index = count + row - visible rows starts the
        // page at count - visible rows, so the last entry stands in the bottom row.
        if (index + ROWS < lastPageStart)
            m_list->setSelected(static_cast<std::uint16_t>(index + ROWS));
        else if (count - 1 < ROWS - m_cursorRow + index)
            m_list->setSelected(static_cast<std::uint16_t>(m_cursorRow));
        else
            m_list->setSelected(static_cast<std::uint16_t>(count + m_cursorRow - m_visibleRows));
    }
    showPage();
}

void FileManagerMainDlgC::selectRow(int row)
{
    if (m_list == nullptr || row < 0 || row >= m_visibleRows)
        return;
    // The page stays put, so the index shifts by as much as the row. With index 12 in row 3, a tap
    // on row 5 selects 14 and the page still starts at 9.
    const int index = m_list->getSelected() + (row - m_cursorRow);
    // A tap on a blank row lands past the last entry and is ignored. The test for an empty list is
    // needed as well, because lastIndex gives 0 there and index 0 would pass.
    if (index < 0 || index > lastIndex() || isEmpty())
        return;
    m_list->setSelected(static_cast<std::uint16_t>(index));
    m_cursorRow = row;
    showPage();
    updateSoftkeys();
}

// Goes to the first entry and reads the folder again. Path and pattern must be set beforehand, as
// fillList searches by the pattern.
void FileManagerMainDlgC::resetCursor()
{
    m_cursorRow = 0;
    if (m_list != nullptr)
        m_list->setSelected(0);
    focusRow();
    fillList();
    showPage();
}

void FileManagerMainDlgC::goUp()
{
    if (m_list == nullptr)
        return;
    // The pattern's last folder is between the last two "\" before "*".
    const std::size_t star = m_pattern.rfind(u"\\*");
    // "\Hard Disk\Jobs\North\*.*" gives the folder "\Hard Disk\Jobs\North" and, cut at its last
    // "\", the parent "\Hard Disk\Jobs".
    const std::u16string folder = star == std::u16string::npos ? m_pattern : m_pattern.substr(0, star);
    const std::size_t cut = folder.rfind(u'\\');
    const std::u16string parent = cut == std::u16string::npos ? std::u16string() : folder.substr(0, cut);
    const std::u16string base = root();
    // A parent no longer than the root is replaced by the root, so the list cannot climb above the
    // memory.
    const std::u16string next = parent.size() > base.size() ? parent : base;
    m_list->setPath(next.c_str());
    setPattern(next);
}

namespace
{
constexpr TEXT_ID DEEP_FOLDER_TITLE = 23783;
constexpr TEXT_ID DEEP_FOLDER_LINES[] = {23784, 23785, 23786};
// Room of a box line for the folder's name.
constexpr std::size_t DEEP_FOLDER_NAME_ROOM = 30;

// Returns by value so that the box constructors can load their texts inside the initializer list,
// before the base box is built.
FixStringT deepFolderText(TEXT_ID id)
{
    FixStringT text;
    text.loadText(id);
    return text;
}

FixStringT deepFolderName(const std::u16string& name)
{
    FixStringT text;
    // A name of 40 characters shows its first 27 and "...", which fills the 30 places exactly.
    const std::u16string shown =
        name.size() > DEEP_FOLDER_NAME_ROOM ? name.substr(0, DEEP_FOLDER_NAME_ROOM - 3) + u"..." : name;
    text.assignWide(shown.c_str());
    return text;
}

constexpr TEXT_ID REFUSED_FILE_TITLE = 23796;
constexpr TEXT_ID REFUSED_EMPTY_LINES[] = {23807, 23808};
constexpr TEXT_ID REFUSED_BINARY_DRAWING_LINES[] = {23809, 23810};
constexpr TEXT_ID REFUSED_NOTHING_IMPORTED = 23795;

FixStringT refusedFileName(const std::u16string& name)
{
    // A long name shows its end, where the extension is.
    FixStringT text;
    text.assignWide(
        (name.size() > FMG_REFUSED_NAME_SHOWN ? name.substr(name.size() - FMG_REFUSED_NAME_SHOWN) : name).c_str());
    return text;
}

const TEXT_ID* refusedFileLines(std::uint8_t cause)
{
    // The box reads elements 0 and 1 of the table returned, so each table needs two entries. A
    // cause other than the binary drawing gets the lines for an empty file.
    return cause == FileManagerMainDlgC::RefusedFileBoxC::CAUSE_BINARY_DRAWING ? REFUSED_BINARY_DRAWING_LINES
                                                                              : REFUSED_EMPTY_LINES;
}

// The first bytes of an XML document in UTF-16 with its byte-order mark, as
// code units of the check: true when it is one and every unit passes as a
// byte of a text document does.
bool utf16TextAccepted(const char* bytes, std::size_t count)
{
    // Read as unsigned, since a negative char would spoil the shifts and comparisons below.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // FF FE marks low byte first, FE FF high byte first. Without one of them the bytes are not
    // taken as UTF-16.
    if (count < 2 || !((b(0) == 0xFF && b(1) == 0xFE) || (b(0) == 0xFE && b(1) == 0xFF)))
        return false;
    const bool little = b(0) == 0xFF;
    std::size_t units = 0;
    // Starts behind the mark and takes whole pairs; a single byte left at the end is not looked
    // at.
    for (std::size_t i = 2; i + 1 < count; i += 2, ++units)
    {
        // With the low byte first, 3C 00 gives 0x3C, the "<" that opens a tag.
        const unsigned unit = little ? b(i) | (b(i + 1) << 8) : (b(i) << 8) | b(i + 1);
        if (unit > 'z')
            return false;
    }
    // A mark with no unit behind it is refused.
    return units > 0;
}
} // namespace

FileManagerMainDlgC::RefusedFileBoxC::RefusedFileBoxC(const std::u16string& fileName, std::uint8_t cause)
    : IndividualMsgBoxC(deepFolderText(REFUSED_FILE_TITLE), refusedFileName(fileName),
                        deepFolderText(refusedFileLines(cause)[0]), deepFolderText(refusedFileLines(cause)[1]),
                        FixStringT(), deepFolderText(REFUSED_NOTHING_IMPORTED))
{
}

FileManagerMainDlgC::DeepFolderBoxC::DeepFolderBoxC(const std::u16string& folderName)
    : IndividualMsgBoxC(deepFolderText(DEEP_FOLDER_TITLE), deepFolderName(folderName),
                        deepFolderText(DEEP_FOLDER_LINES[0]), deepFolderText(DEEP_FOLDER_LINES[1]),
                        deepFolderText(DEEP_FOLDER_LINES[2]), FixStringT())
{
}

// Opens a folder or climbs to its parent; on a file or an empty list nothing happens. The command
// returned is a new no-op on every path, and it belongs to the caller.
CommandC* FileManagerMainDlgC::openEntry()
{
    FileEntryT entry;
    if (isEmpty() || m_list->getEntry(m_list->getSelected(), entry) == 0 || entry.kind != FILE_ENTRY_FOLDER)
        return new NopCmdC();
    if (isParent(entry))
    {
        goUp();
    }
    else
    {
        const std::u16string folder = std::u16string(m_list->getPath()) + u"\\" + entry.name;
        // A folder whose path would not fit the list stays closed, and says so.
        if (!m_list->setPath(folder.c_str()))
        {
            DeepFolderBoxC box(entry.name);
            box.run();
            return new NopCmdC();
        }
        // Set after the list has taken the path, so a refused folder leaves path and pattern as
        // they were, still in agreement.
        setPattern(folder);
    }
    resetCursor();
    return new NopCmdC();
}

// The result travels in the shared list, not in the command, which merely ends the dialog. The
// cursor row is stored with it, and firstActivation reads it back.
CommandC* FileManagerMainDlgC::endWithResult(std::int32_t result)
{
    if (m_list != nullptr)
    {
        m_list->setTransferPage(result);
        m_list->setLineIndex(static_cast<std::uint16_t>(m_cursorRow));
    }
    auto* end = new ApplCmdC();
    end->setOperation(nullptr, APPL_OP_END);
    return end;
}

CommandC* FileManagerMainDlgC::back()
{
    const std::int32_t mode = getMode();
    // A list opened for picking ends here whatever folder it shows; it does not climb.
    if (m_selectFlag != 0)
        return endWithResult(fmg::RESULT_NOTHING);
    if (isExportMode())
        return endWithResult(fmg::RESULT_TARGET_BACK);
    const std::u16string base = root();
    const std::u16string folder = m_list != nullptr ? m_list->getPath() : base;
    // Climbs while the folder lies below the root, that is, while its path is longer than the root
    // and starts with it. At the root itself Back ends the dialog.
    if (folder.size() > base.size() && folder.compare(0, base.size(), base) == 0)
    {
        goUp();
        resetCursor();
        return new NopCmdC();
    }
    if (mode >= fmg::MODE_IMPORT && mode <= fmg::MODE_BACKUP)
    {
        // With the remembered folder emptied, applyStartFolder falls back to Jobs for an import.
        if (SettingsCacheC* cache = SettingsCacheC::instance())
            cache->setLastFolder(u"");
        return endWithResult(fmg::RESULT_IMPORT_BACK);
    }
    return endWithResult(fmg::RESULT_EXPLORE_BACK);
}

// --- select ------------------------------------------------------------

CommandC* FileManagerMainDlgC::selectEntry()
{
    FileEntryT entry;
    if (isEmpty() || m_list->getEntry(m_list->getSelected(), entry) == 0)
    {
        devBeepAlarm();
        return new NopCmdC();
    }
    const std::int32_t mode = getMode();
    // Browsing picks nothing.
    if (mode == fmg::MODE_EXPLORE)
        return new NopCmdC();
    // Holds the extension for an import and the whole name for a backup. It is compared with CFG
    // further down, so a backup takes the ordinary way out.
    std::u16string key;
    if (mode >= fmg::MODE_IMPORT && mode <= fmg::MODE_IMPORT_CONFIG)
        key = extensionOf(entry.name);
    else if (mode == fmg::MODE_BACKUP)
        key = entry.name;
    if (mode >= fmg::MODE_FIRST_TARGET)
    {
        // Comes before the firmware checks, which read the picked file back from the list.
        m_list->openSelected();
        std::int32_t result = fmg::RESULT_TARGET;
        if (mode == fmg::MODE_FIRMWARE)
        {
            // Stays in force when a check refuses the package: the box is shown and the dialog
            // ends with nothing picked.
            result = fmg::RESULT_NOTHING;
            if (isLanguageAccepted() == 0)
            {
                FWULanguageErrorMbxC box;
                box.run();
            }
            else if (isVersionAccepted() == 0)
            {
                FWUVersionErrorMbxC box;
                box.run();
            }
            else
            {
                InvalidDataDlgC question;
                int answer = question.run();
                // A 1 from the first box leads on to the second, whose answer then decides. A 0
                // from either box gives up the upload.
                if (answer == 1)
                {
                    DTXDiscDlgC battery;
                    answer = battery.run();
                }
                result = answer != 0 ? fmg::RESULT_FIRMWARE : fmg::RESULT_NOTHING;
            }
        }
        else if (mode == fmg::MODE_TARGET_ROADS)
            result = fmg::RESULT_ROADS;
        else if (mode == fmg::MODE_TARGET_FORMATS)
            result = fmg::RESULT_FORMATS;
        return endWithResult(result);
    }
    m_list->openSelected();
    // A backup entry has no import content to check. A refused file leaves the dialog open, since
    // checkImportFile has already shown its box.
    if (mode != fmg::MODE_BACKUP && checkImportFile() == 0)
        return new NopCmdC();
    // A configuration file is the exception: it needs a further answer of 1 below, and its folder
    // is not remembered for the next import.
    if (!equalsNoCase(key, u"CFG"))
    {
        if (SettingsCacheC* cache = SettingsCacheC::instance())
            cache->setLastFolder(m_list->getPath());
        return endWithResult(mode == fmg::MODE_BACKUP ? fmg::RESULT_BACKUP : fmg::RESULT_IMPORT_FILE);
    }
    DamUploadCFGDlgC question;
    if (question.run() == 1)
        return endWithResult(fmg::RESULT_CONFIG);
    return new NopCmdC();
}

// Returns 1 for a file that may be imported and 0 once a box has told why not. The extension
// chooses the test, and the test looks at the first bytes of the content.
int FileManagerMainDlgC::checkImportFile()
{
    if (m_list == nullptr)
        return 0;
    char16_t folder[FileListC::PATH_UNITS] = {};
    char16_t label[FileListC::TEXT_UNITS] = {};
    m_list->getFolder(folder, label);
    const std::u16string name = label;
    const std::u16string path = std::u16string(folder) + u"\\" + name;
    bool accepted = false;
    // A refusal the extension box would misname: the file is empty, or a
    // binary drawing.
    int refusedCause = -1;
    // A name without a dot is refused without opening the file.
    if (name.rfind(u'.') != std::u16string::npos)
    {
        const std::u16string extension = extensionOf(name);
        char bytes[FMG_CHECK_BYTES] = {};
        std::size_t count = 0;
        plat::FileC file;
        const bool opened = file.open(path, plat::FileAccessT::Read, plat::FileCreateT::OpenExisting) == plat::Rc::Ok;
        if (opened)
            file.read(bytes, sizeof bytes, count);
        std::uint64_t size = 1;
        // No bytes read can also mean that opening or reading failed, so the file counts as empty
        // only when its size is known to be 0. The drawing test needs 18 bytes, the length of its
        // marker, before it may compare.
        if (opened && count == 0 && plat::getFileSize(path, size) == plat::Rc::Ok && size == 0)
            refusedCause = RefusedFileBoxC::CAUSE_EMPTY;
        else if (equalsNoCase(extension, u"DXF") && count >= 18 && std::memcmp(bytes, "AutoCAD Binary DXF", 18) == 0)
            refusedCause = RefusedFileBoxC::CAUSE_BINARY_DRAWING;
        else if (count > 0)
        {
            // Only the first three letters are compared, so extensions such as "GSI1" take this
            // branch too.
            if (extension.size() >= 3 && plat::equalsNoCase(extension.substr(0, 3), u"GSI"))
            {
                // Empty lines before the first (any line end: CR LF, LF,
                // CR alone) are read past, as the import reads past them.
                std::size_t at = 0;
                while (at < count && (bytes[at] == '\r' || bytes[at] == '\n'))
                    ++at;
                // One leading "*" is optional: "*110001" and "110001" both pass, as "11" follows
                // in each.
                if (at < count && bytes[at] == '*')
                    ++at;
                // The count is tested first, so a file that ends after the blank lines or the "*"
                // is refused without reading past the bytes.
                accepted = count >= at + 2 && ((bytes[at] == '1' && bytes[at + 1] == '1') ||
                                               (bytes[at] == '4' && bytes[at + 1] == '1'));
            }
            else if (equalsNoCase(extension, u"CFG"))
                accepted = containsLine(bytes, count, "@t:CONFIG");
            else if (equalsNoCase(extension, u"FRT"))
                accepted = containsLine(bytes, count, "@t:FRT");
            else if (equalsNoCase(extension, u"CLS"))
                accepted = containsLine(bytes, count, "CODELIST");
            else if (equalsNoCase(extension, u"IDX"))
                accepted = false;
            else
            {
                // The UTF-8 byte order mark the LandXML export writes first
                // is no content: without this the system refused its own
                // exported documents.
                std::size_t at = 0;
                // The mark is skipped because its bytes lie above 0x7F and would fail the test
                // below. A file holding nothing but the mark has count 3 and at 3, and is refused.
                if (equalsNoCase(extension, u"XML") && count >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0)
                    at = 3;
                // UTF-16 with its byte-order mark is an XML encoding as
                // well: its code units are checked as the bytes are.
                if (equalsNoCase(extension, u"XML") && utf16TextAccepted(bytes, count))
                    accepted = true;
                else
                    accepted = count > at && std::all_of(bytes + at, bytes + count, [](char c) {
                        // Unsigned, so that bytes from 0x80 up compare as large and fail. "z" is
                        // the highest character let through, which refuses "{" as well.
                        const auto b = static_cast<unsigned char>(c);
                        return b < 0x80 && b <= 'z';
                    });
            }
        }
    }
    // A known cause gets its own box; other refusals fall to the extension box below.
    if (!accepted && refusedCause >= 0)
    {
        RefusedFileBoxC box(name, static_cast<std::uint8_t>(refusedCause));
        box.run();
        return 0;
    }
    if (!accepted)
    {
        // The box names the refused file: a blank left the operator
        // guessing which pick was refused. A long name shows its end, where
        // the extension is.
        std::u16string shown = name.empty() ? std::u16string(u" ") : name;
        if (shown.size() > FMG_REFUSED_NAME_SHOWN)
            shown = shown.substr(shown.size() - FMG_REFUSED_NAME_SHOWN);
        DamXExtensionDlgC box(fix(shown));
        box.run();
        return 0;
    }
    return 1;
}

namespace
{
// The headers of the picked file when it holds more than one object (the
// firmware checks look at nothing else); false otherwise.
bool pickedObjects(const FileListC* list, std::vector<LDR::CommonPhyHdrT>& objects)
{
    char16_t folder[FileListC::PATH_UNITS] = {};
    char16_t label[FileListC::TEXT_UNITS] = {};
    if (list != nullptr)
        list->getFolder(folder, label);
    LDR::LogObjHdrT header;
    // Unreadable headers and packages with a single object both give false, and the two checks
    // below then return 1.
    return fwu::readHeaders(std::u16string(folder) + u"\\" + label, header, objects) && header.usNumPhyObj > 1;
}
} // namespace

// The first object of type 716 decides: its name must equal the device's language text exactly,
// case included. A package without such an object is accepted.
int FileManagerMainDlgC::isLanguageAccepted()
{
    std::vector<LDR::CommonPhyHdrT> objects;
    if (!pickedObjects(m_list, objects))
        return 1;
    for (const LDR::CommonPhyHdrT& object : objects)
    {
        if (object.usObjType != FMG_OBJECT_LANGUAGE)
            continue;
        // Zeroed and eight bytes larger than needed, so the text still ends in zero when
        // DEV_LANGUAGE_TYPE_SIZE bytes are written.
        char language[DEV_LANGUAGE_TYPE_SIZE + 8] = {};
        devGetLanguageType(language, 0);
        return std::string(object.szName) == std::string(language) ? 1 : 0;
    }
    return 1;
}

// The first object of type 710 decides by its main version, later ones are not looked at. Without
// one the package is accepted.
int FileManagerMainDlgC::isVersionAccepted()
{
    std::vector<LDR::CommonPhyHdrT> objects;
    if (!pickedObjects(m_list, objects))
        return 1;
    for (const LDR::CommonPhyHdrT& object : objects)
        if (object.usObjType == FMG_OBJECT_VERSION_LEVEL)
            return object.usVersionMain < FMG_LOWEST_VERSION_LEVEL ? 0 : 1;
    return 1;
}

// --- softkeys ----------------------------------------------------------

CommandC* FileManagerMainDlgC::openDialog(DialogAdgC* dialog)
{
    auto* open = new DlgCmdC();
    open->setOperation(dialog, DLG_OP_OPEN);
    open->setTarget(this);
    // Makes the next activate read the folder again, since the dialog opened here may change its
    // content.
    m_reload = true;
    return open;
}

void FileManagerMainDlgC::nextInfoColumn()
{
    // Goes from date to time to size and back to date. A list opened for picking shows the extra
    // column between size and date.
    if (m_infoColumn == INFO_DATE)
        m_infoColumn = INFO_TIME;
    else if (m_infoColumn == INFO_TIME)
        m_infoColumn = INFO_SIZE;
    else if (m_infoColumn == INFO_SIZE)
        m_infoColumn = m_selectFlag != 0 ? INFO_EXTRA : INFO_DATE;
    else
        m_infoColumn = INFO_DATE;
    showPage();
}

// The offset is the softkey's id less the dialog id. Each case hands back a new command, a no-op
// when the work is already done here.
CommandC* FileManagerMainDlgC::onSoftkey(std::int16_t offset)
{
    switch (offset)
    {
    case SK_NEW_FOLDER:
        return openDialog(new FileManagerNewFolderDlgC(m_list != nullptr ? m_list->getPath() : u""));
    case SK_DELETE:
        return deleteSelected();
    case SK_INFO:
        nextInfoColumn();
        return new NopCmdC();
    case SK_RENAME:
    {
        FileEntryT entry;
        // The conditions that switch the softkey off are tested again, so a press that still
        // arrives does nothing.
        if (isEmpty() || m_list->getEntry(m_list->getSelected(), entry) == 0 || isProtected(entry) ||
            m_selectFlag != 0)
            return new NopCmdC();
        return openDialog(new FileManagerRenameDlgC(entry.kind == FILE_ENTRY_FOLDER ? 1 : 0, entry));
    }
    case SK_FORMAT:
        return formatStick();
    case SK_SELECT:
        return selectEntry();
    default:
        return new NopCmdC();
    }
}

bool FileManagerMainDlgC::deleteFolderContent(const std::u16string& folder)
{
    // The entries are collected first, and the search closes with the block below. Nothing is
    // deleted while a search is running, and the recursion does not hold one open at each depth.
    std::vector<plat::FindDataT> entries;
    {
        plat::FindFileC find;
        plat::FindDataT data;
        for (plat::Rc rc = find.findFirst(folder + FMG_ALL, data); rc == plat::Rc::Ok; rc = find.findNext(data))
            entries.push_back(data);
    }
    // In the loop this flag stands last in each condition, so the deletion is tried for the
    // remaining entries even after one has failed. One failure is enough to return false.
    bool all = true;
    for (const plat::FindDataT& data : entries)
    {
        const std::u16string path = folder + u"\\" + data.name;
        // A link goes as a link: what it leads to is never entered.
        const bool subFolder =
            (data.attributes & plat::FA_DIRECTORY) != 0 && (data.attributes & plat::FA_REPARSE_POINT) == 0;
        // A subfolder is removed only after its content is gone; if something is left in it, the
        // removal is not tried.
        if (subFolder)
            all = deleteFolderContent(path) && plat::removeDirectory(path) == plat::Rc::Ok && all;
        else
            all = plat::deleteFile(path) == plat::Rc::Ok && all;
    }
    return all;
}

CommandC* FileManagerMainDlgC::deleteSelected()
{
    FileEntryT entry;
    if (isEmpty() || m_list->getEntry(m_list->getSelected(), entry) == 0)
        return new NopCmdC();
    // Protected entries have their softkey off; a key press still arrives.
    if (isProtected(entry))
        return new NopCmdC();
    const std::u16string path = std::u16string(m_list->getPath()) + u"\\" + entry.name;
    m_list->setLineIndex(static_cast<std::uint16_t>(m_cursorRow));
    // Just an answer of 1 deletes; any other leaves the entry alone.
    int answer = 0;
    if (entry.kind == FILE_ENTRY_FILE)
    {
        FileManagerDeleteFileDlgC question(entry.name);
        answer = question.run();
    }
    else
    {
        FileManagerDeleteFolderDlgC question(entry.name);
        answer = question.run();
    }
    if (answer == 1)
    {
        bool deleted = false;
        {
            // The block ends the busy display before the box below is shown.
            BusyStateAdgC busy(BUSY_ADGET);
            busy.show();
            // An empty folder goes at the first try. One with content fails there, is then emptied
            // and removed at the second try.
            if (entry.kind == FILE_ENTRY_FILE)
                deleted = plat::deleteFile(path) == plat::Rc::Ok;
            else if (plat::removeDirectory(path) == plat::Rc::Ok)
                deleted = true;
            else
                deleted = deleteFolderContent(path) && plat::removeDirectory(path) == plat::Rc::Ok;
        }
        // A failed delete shows nothing: the list read again shows what is left.
        if (deleted)
        {
            DamDataDeletedDlgC done;
            done.run();
        }
    }
    // Read again whatever the answer was. The cursor is adjusted afterwards because it needs the
    // new count.
    fillList();
    adjustCursorAfterDelete();
    showPage();
    m_softkeys->setSoftkeyState(softkeyId(SK_NEW_FOLDER), FMG_SOFTKEY_ON);
    updateSoftkeys();
    return new NopCmdC();
}

// Expects the list filled anew while the selection is still the index of the deleted entry, which
// now belongs to the entry after it.
void FileManagerMainDlgC::adjustCursorAfterDelete()
{
    const int count = static_cast<int>(m_list->getCount());
    // With one entry or none there is a single place for the cursor.
    if (count < 2)
    {
        m_cursorRow = 0;
        m_list->setSelected(0);
        focusRow();
        return;
    }
    const int index = m_list->getSelected();
    if (index < count - 1)
    {
        const int below = m_visibleRows - m_cursorRow - 1;
        // When the page would run past the end of the list, the cursor goes one row down, so the
        // page starts one entry earlier. With 8 rows, all visible, cursor row 3, index 6 and 10
        // entries left, 4 rows lie below and 10 - 6 = 4, so the cursor moves to row 4 and the page
        // shows entries 2 to 9.
        if (below >= count - index && count >= ROWS && m_cursorRow < m_visibleRows - 1)
            ++m_cursorRow;
    }
    else
    {
        // The old index is now at or past the end, so the last entry is selected. It stands in the
        // bottom row when the list fills the page, otherwise in the row of its own index.
        m_list->setSelected(static_cast<std::uint16_t>(count - 1));
        m_cursorRow = count >= m_visibleRows ? m_visibleRows - 1 : count - 1;
    }
    focusRow();
}

CommandC* FileManagerMainDlgC::formatStick()
{
    // Formatting is not available while keys are being recorded: the key that asked for it is
    // taken out of the recording again, and the alarm sounds.
    if (keySeqIsRecording())
    {
        keySeqRemoveLastKey();
        devBeepAlarm();
        return new NopCmdC();
    }
    FileManagerFormatDiskDlgC question;
    if (question.run() == 1)
    {
        bool done = false;
        {
            BusyStateAdgC busy(BUSY_ADGET);
            busy.show();
            // A return of 0 means the stick was formatted; the beep goes with success here. On
            // failure no box is shown and the list stays as it was.
            if (devFormatUsbStick() == 0)
            {
                devBeepAlarm();
                done = true;
            }
        }
        if (done)
        {
            FileManagerFormatDoneDlgC box;
            box.run();
            // The folder shown before is gone after formatting, so path and pattern go back to the
            // root before the list is filled and the cursor set to the top.
            const std::u16string base = root();
            if (m_list != nullptr)
                m_list->setPath(base.c_str());
            setPattern(base);
            fillList();
            m_cursorRow = 0;
            if (m_list != nullptr)
                m_list->setSelected(0);
            focusRow();
            showPage();
        }
    }
    // A list opened for picking ends after this softkey in any case, even when the question was
    // declined.
    if (m_selectFlag != 0)
        return endWithResult(fmg::RESULT_NOTHING);
    return new NopCmdC();
}

void FileManagerMainDlgC::selectAgainByName()
{
    if (m_list == nullptr)
        return;
    // The name is compared exactly, case included. If it is empty or no longer in the folder,
    // selection and cursor stay as they are.
    const std::u16string wanted = m_list->getFocusName();
    const int count = static_cast<int>(m_list->getCount());
    for (int index = 0; index < count; ++index)
    {
        FileEntryT entry;
        m_list->getEntry(static_cast<std::size_t>(index), entry);
        if (wanted.empty() || wanted != entry.name)
            continue;
        m_list->setSelected(static_cast<std::uint16_t>(index));
        // Chooses the row so that the page is well filled. On the first page the row equals the
        // index. With at least ROWS entries from here on, the entry goes to the top; the last
        // entry goes to the bottom row. In between the page ends with the last entry: for ROWS 8,
        // index 15 of 20 gives row 8 - 5 = 3, and the page shows 12 to 19.
        if (index < ROWS)
            m_cursorRow = index;
        else if (count - index > ROWS - 1)
            m_cursorRow = 0;
        else if (index == count - 1)
            m_cursorRow = m_visibleRows - 1;
        else
            m_cursorRow = ROWS - (count - index);
        // The rows above are worked out with ROWS, but fewer may be visible.
        m_cursorRow = std::clamp(m_cursorRow, 0, m_visibleRows - 1);
        focusRow();
        return;
    }
}

// --- events ------------------------------------------------------------

bool FileManagerMainDlgC::handleKey(const KeyEvtC& key, CommandC*& command)
{
    // Returns true with a new command for the keys handled here. For any other key the command is
    // left untouched, and that of the base class stands.
    switch (key.getKeyCode())
    {
    case KEY_ESC:
        command = back();
        return true;
    case KEY_ENTER:
        // Enter picks in a list opened for picking and opens folders while browsing. In the export
        // modes it does nothing.
        if (m_selectFlag != 0)
            command = selectEntry();
        else if (!isExportMode())
            command = openEntry();
        else
            command = new NopCmdC();
        return true;
    case KEY_PAGE:
        pageForward();
        command = new NopCmdC();
        return true;
    case KEY_UP:
        cursorUp();
        command = new NopCmdC();
        return true;
    case KEY_DOWN:
        cursorDown();
        command = new NopCmdC();
        return true;
    default:
        return false;
    }
}

// Looks at the command the widgets made but does not take it over. The command from openEntry is
// deleted at once, which loses nothing because it is a no-op.
void FileManagerMainDlgC::handleTouch(const TouchEvtC& touch, CommandC* fromWidgets)
{
    PointT point;
    if (!touch.getPoint(point))
        return;
    for (int row = 0; row < m_visibleRows; ++row)
    {
        // Only visible rows are searched, and a tap outside them changes nothing here.
        if (!m_nameFields[row]->getRect().contains(point))
            continue;
        // A tap on the row that holds the cursor opens its entry; one on
        // another row moves the cursor there.
        if (row == m_cursorRow && fromWidgets == nullptr && !isExportMode())
            delete openEntry();
        else if (row == m_cursorRow && !isExportMode() && fromWidgets != nullptr &&
                 fromWidgets->getKind() == CMD_KIND_NOP)
            delete openEntry();
        else
            selectRow(row);
        updateSoftkeys();
        focusRow();
        return;
    }
}

// The base class and its widgets see the event first. For a key handled here the dialog's own
// command then replaces theirs; for a tap theirs is kept and helps decide whether the row is
// opened.
void FileManagerMainDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    const TouchEvtC* touch = TouchEvtC::fromEvent(event);
    UserDialogAdgC::handleEvent(event, command);
    if (key != nullptr)
    {
        CommandC* own = nullptr;
        if (handleKey(*key, own))
        {
            // The command of the base class is dropped here and must be freed before its pointer
            // is overwritten.
            delete command;
            command = own;
        }
        // The key may have moved the selection or changed the folder, so the softkeys are set for
        // the entry now selected.
        m_softkeys->setSoftkeyState(softkeyId(SK_NEW_FOLDER), FMG_SOFTKEY_ON);
        updateSoftkeys();
        focusRow();
    }
    else if (touch != nullptr)
    {
        handleTouch(*touch, command);
    }
    // A command still without a target gets this dialog and goes through the filter. One from
    // openDialog already has its target and is passed on as it is.
    if (command != nullptr && command->getTarget() == nullptr)
    {
        command->setTarget(this);
        filterCommand(command);
    }
}

void FileManagerMainDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == m_softkeys)
    {
        // Turns the id of the pressed softkey back into its offset. Offsets outside the dialog's
        // own range go on to the base class, as do commands of other kinds or targets.
        const std::int16_t offset = static_cast<std::int16_t>(m_softkeys->getPressedSoftkey() - getId());
        if (offset >= SK_NEW_FOLDER && offset <= SK_SELECT)
        {
            delete command;
            command = onSoftkey(offset);
            return;
        }
    }
    UserDialogAdgC::filterCommand(command);
}
