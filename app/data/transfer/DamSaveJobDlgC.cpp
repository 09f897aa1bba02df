/*
 * Runs the save-as dialog that turns a picked folder, a file name and a format into the next
 * export dialog. The first activation reads the mode, the folder and the proposed name from the
 * existing file list, loads the usable formats and shapes the fields for that mode. Left and right
 * on the format field then move m_current, from which the extension and the edit state of the GSI
 * lists follow. The export softkey leads to startExport(), which checks the input, asks the user
 * where needed, stores the settings and replaces this dialog with the one for the mode.
 */
#include "app/data/transfer/DamSaveJobDlgC.h"

#include <cstring>

#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TitleStringAdgC.h"
#include "app/data/files/FileManagerApplC.h"
#include "app/data/files/FileNameRules.h"
#include "app/data/transfer/DAMAsciExportDefDlgC.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamExpStatusDlgC.h"
#include "app/data/manager/DamFileExistDlgC.h"
#include "app/data/files/FileListC.h"
#include "app/data/manager/UserFormatCheck.h"
#include "app/data/transfer/DAMExportDataDlgC.h"
#include "app/data/transfer/DamExpCfgStsDlgC.h"
#include "app/data/transfer/DamExpCodelStsDlgC.h"
#include "app/data/transfer/DamExpFrtStsDlgC.h"
#include "app/data/transfer/DamExpRdStatusDlgC.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillIC.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/DTXDiscDlgC.h"
#include "app/storage/FSCodelistNameC.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSTypes.h"

namespace
{
const TEXT_ID SAVE_FORMAT_LABEL = 7946;
const TEXT_ID SAVE_NAME_LABEL = 7958;
const TEXT_ID SAVE_MASK_LABEL = 7982;
const TEXT_ID SAVE_GSI_LABEL = 7983;
const TEXT_ID SAVE_MASK_ITEMS[] = {1414, 1415, 1416};
const TEXT_ID SAVE_GSI_ITEMS[] = {1412, 1413};
const std::uint8_t SAVE_TRANSFER_USE = 7;
const std::int16_t SAVE_KIND_BOTH = 2;
const std::int16_t SAVE_GSI = 0;
const std::int16_t SAVE_XML = 2;
const std::int16_t SAVE_ASCII = 3;
const std::int16_t SAVE_DXF = 4;
// The name field's and the extension's excluded characters.
const std::uint32_t SAVE_NAME_OPTIONS = 1 | 2 | 4 | 32;

// The target codes of the file list that this dialog serves. With another code activate() sets no
// title and no extension, and startExport() answers a NopCmdC.
enum SaveModeT : std::int32_t
{
    SAVE_MODE_JOBS = 7,
    SAVE_MODE_ROADS = 9,
    SAVE_MODE_FORMATS = 11,
    SAVE_MODE_CODES = 13,
    SAVE_MODE_CONFIGURATION = 14,
};

// Ties a format-list index to the system text that keeps its extension and to the default
// extension. The text ids do not follow the index (3 has 1018, 4 has 1017), so rows are searched
// and the id is never calculated.
struct ExtensionRowT
{
    std::int16_t index;
    unsigned short text;
    const char16_t* fallback;
};
const ExtensionRowT SAVE_EXTENSIONS[] = {
    {0, 1014, u"GSI"}, {1, 1015, u"IDX"}, {2, 1016, u"XML"}, {3, 1018, u"TXT"}, {4, 1017, u"DXF"},
};

// The name of the stored code list (its name record); empty without one.
std::string storedCodeListName()
{
    FSItemIteratorC names;
    names.setWrapAround(false);
    // A record that fails to load is passed over, so the first one that loads gives the name.
    // Without wrap-around the walk ends at the last item.
    if (names.startOn(FS_CONTENT_CODELIST, nullptr, FS_ITEM_CODELIST_NAME, false, false))
        do
        {
            FSRecordRefT ref;
            names.getCurrentRef(ref);
            FSCodelistNameC record;
            if (record.load(ref))
                return record.getName();
        } while (!names.isLast() && names.next());
    return std::string();
}

CommandC* saveNop()
{
    return new NopCmdC();
}

// Widens each byte to one UTF-16 unit. The step through unsigned char matters where char is
// signed: byte 0xE4 becomes 0x00E4, not 0xFFE4.
std::u16string saveWideOf(const char* text)
{
    std::u16string wide;
    for (const char* c = text; *c != '\0'; ++c)
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    return wide;
}
} // namespace

// Members are initialised in the order of their declaration, not of this list. The header declares
// m_command and the texts ahead of the adgets that take their addresses, so they are already
// constructed here; keep that order.
DamSaveJobDlgC::DamSaveJobDlgC(DamApplC& application)
    : TransferDialogC(DIALOG_ID), m_application(application), m_command(CMD_KIND_USER, 0),
      m_softkeys(new SoftkeysAdgC(SOFTKEYS)), m_titleLine(new TitleStringAdgC(TITLE, &m_title)),
      m_formatLabel(new StringAdgC(FORMAT_LABEL, &m_formatLabelText, nullptr)),
      m_nameLabel(new StringAdgC(NAME_LABEL, &m_nameLabelText, nullptr)),
      m_nameField(new StringAdgC(NAME_FIELD, &m_fileName, nullptr)),
      m_extensionField(new StringAdgC(EXTENSION_FIELD, &m_extension, nullptr)),
      m_formatField(new SelectionListAdgC(FORMAT_FIELD)), m_maskList(new SelectionListAdgC(MASK_LIST)),
      m_gsiList(new SelectionListAdgC(GSI_LIST)), m_maskLabel(new StringAdgC(MASK_LABEL, &m_maskLabelText, nullptr)),
      m_gsiLabel(new StringAdgC(GSI_LABEL, &m_gsiLabelText, nullptr)), m_mode(0), m_current(0), m_mask(0),
      m_gsi16(0), m_firstActivation(true)
{
    m_softkeys->addSoftkey(SOFTKEY_BACK, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_EXPORT, &m_command);
    m_formatLabelText.loadText(SAVE_FORMAT_LABEL);
    m_nameLabelText.loadText(SAVE_NAME_LABEL);
    m_maskLabelText.loadText(SAVE_MASK_LABEL);
    m_gsiLabelText.loadText(SAVE_GSI_LABEL);
    // Labels stand at the left like the layout's fixed ones.
    for (StringAdgC* label : {m_formatLabel, m_nameLabel, m_maskLabel, m_gsiLabel})
        label->setAlignment(StringAdgC::ALIGN_LEFT);
    m_nameField->addOptions(SAVE_NAME_OPTIONS);
    m_extensionField->addOptions(SAVE_NAME_OPTIONS);
    for (TEXT_ID text : SAVE_MASK_ITEMS)
        m_maskList->addItemTextId(text, nullptr);
    for (TEXT_ID text : SAVE_GSI_ITEMS)
        m_gsiList->addItemTextId(text, nullptr);
    // The format field holds this one item. Stepping through the formats rewrites the text of item
    // 0 and does not move a selection.
    m_formatField->addItemText(&m_formatText, &m_command);
}

// Frees the adgets that the constructor created, after hide() has run with all of them still in
// place.
DamSaveJobDlgC::~DamSaveJobDlgC()
{
    hide();
    delete m_gsiLabel;
    delete m_maskLabel;
    delete m_gsiList;
    delete m_maskList;
    delete m_formatField;
    delete m_extensionField;
    delete m_nameField;
    delete m_nameLabel;
    delete m_formatLabel;
    delete m_titleLine;
    delete m_softkeys;
}

unsigned short DamSaveJobDlgC::extensionTextOf(std::int16_t formatIndex)
{
    for (const ExtensionRowT& row : SAVE_EXTENSIONS)
        if (row.index == formatIndex)
            return row.text;
    return 0;
}

std::u16string DamSaveJobDlgC::extensionOf(std::int16_t formatIndex)
{
    for (const ExtensionRowT& row : SAVE_EXTENSIONS)
    {
        if (row.index != formatIndex)
            continue;
        char stored[DEV_SYS_TEXT_SIZE + 1] = {};
        // A failed read, an empty text and the text "0" all lead to the default, so index 0 with
        // "0" stored proposes GSI.
        if (devGetSysAscii(row.text, stored) != 0 || stored[0] == '\0' || std::strcmp(stored, "0") == 0)
            return row.fallback;
        return saveWideOf(stored);
    }
    // An index without a row, such as that of a user format, proposes ASC.
    return u"ASC";
}

// Changes the quotes before makePlainFileName() sees the name: Pit "A" is passed on as Pit 'A'.
std::u16string DamSaveJobDlgC::proposedFileName(std::u16string_view name)
{
    std::u16string quoted(name);
    for (char16_t& c : quoted)
        if (c == u'"')
            c = u'\'';
    return makePlainFileName(quoted);
}

std::u16string DamSaveJobDlgC::configurationSetName()
{
    char instrument[DEV_SYS_TEXT_SIZE + 1] = {};
    // A failed read counts as an empty name. The default then takes the same way through
    // proposedFileName() as a real instrument name.
    if (devGetSysAscii(VALUE_INSTRUMENT_NAME, instrument) != 0 || instrument[0] == '\0')
        std::strcpy(instrument, DEFAULT_CONFIGURATION_NAME);
    return proposedFileName(saveWideOf(instrument));
}

// Answers the format-list index of the chosen format, which is not its position in m_formats: with
// XML (2) left out and 0, 1 and 3 kept, position 2 holds index 3. An empty list counts as GSI.
std::int16_t DamSaveJobDlgC::currentIndex() const
{
    return m_current < m_formats.size() ? m_formats[m_current].index : SAVE_GSI;
}

// Rebuilds the list of formats on offer and chooses the one to show. XML, DXF, the extra indices
// and formats that are unusable or have no name are left out, so positions and format-list indices
// drift apart.
void DamSaveJobDlgC::loadFormats()
{
    m_formats.clear();
    FormatListC list(false);
    const std::int32_t count = list.getFormatCount();
    for (std::int32_t index = 0; index < count; ++index)
    {
        if (index == SAVE_XML || index == SAVE_DXF || list.isExtraIndex(index) || !list.isFormatUsable(index))
            continue;
        FormatEntryT entry;
        entry.index = static_cast<std::int16_t>(index);
        if (list.getFormatName(index, entry.name, sizeof entry.name) == 0 || entry.name[0] == '\0')
            continue;
        m_formats.push_back(entry);
    }
    // Position 1 is the default, or 0 when fewer than two formats were kept. A stored name that
    // matches exactly overrides it; comparing names finds the format again even if its position
    // has changed.
    m_current = m_formats.size() > 1 ? 1 : 0;
    char last[DEV_SYS_TEXT_SIZE + 1] = {};
    if (devGetSysAscii(TEXT_LAST_FORMAT, last) == 0 && last[0] != '\0')
        for (std::size_t i = 0; i < m_formats.size(); ++i)
            if (std::strcmp(m_formats[i].name, last) == 0)
            {
                m_current = i;
                break;
            }
    // With no format kept, m_current is 0 and still not a valid position, hence the bounds check
    // here and in the methods that read the entry.
    if (m_current < m_formats.size())
        m_formatText.format("%s", m_formats[m_current].name);
    else
        m_formatText.clear();
    m_formatField->setItemText(0, &m_formatText);
}

void DamSaveJobDlgC::activate()
{
    // The set-up runs on the first activation only, so a later one does not overwrite what the
    // user has typed or chosen.
    if (m_firstActivation)
    {
        m_firstActivation = false;
        const FileListC* list = FileListC::existing();
        // Without a file list the mode stays 0, which startExport() turns away.
        if (list != nullptr)
        {
            m_mode = list->getTargetCode();
            m_folder = list->getPath();
            const char16_t* handOver = list->getDestination();
            m_handOver = handOver != nullptr ? handOver : u"";
        }
        // The formats must be loaded before the switch: for jobs showExtension() reads the current
        // one, and for roads the first one is shown.
        loadFormats();
        m_fileName.assignWide(proposedFileName(m_handOver).c_str());
        switch (m_mode)
        {
        case SAVE_MODE_JOBS:
            m_title.loadText(7959);
            showExtension();
            break;
        case SAVE_MODE_ROADS:
            m_title.loadText(7961);
            m_formatField->setEditState(this, 1);
            m_formatLabel->setEditState(this, 1);
            // Roads start with the first format kept, whatever format loadFormats() had
            // preselected.
            m_current = 0;
            m_formatText.format("%s", m_formats.empty() ? "" : m_formats[0].name);
            m_formatField->setItemText(0, &m_formatText);
            m_extension.assignNarrow("GSI");
            m_extensionField->setFocusableFlag(false);
            break;
        case SAVE_MODE_FORMATS:
        case SAVE_MODE_CODES:
        case SAVE_MODE_CONFIGURATION: {
            m_title.loadText(m_mode == SAVE_MODE_FORMATS ? 7962 : m_mode == SAVE_MODE_CODES ? 7963 : 7964);
            for (StringAdgC* field : {m_formatLabel, m_maskLabel, m_gsiLabel})
                field->setEditState(this, 2);
            for (SelectionListAdgC* field : {m_formatField, m_maskList, m_gsiList})
                field->setEditState(this, 2);
            m_extension.assignNarrow(m_mode == SAVE_MODE_FORMATS ? "FRT" : m_mode == SAVE_MODE_CODES ? "CLS" : "CFG");
            m_extensionField->setFocusableFlag(false);
            // A code list and a configuration replace the handed-over name by their own: the
            // stored code list name or the instrument name. User formats keep the handed-over one.
            if (m_mode == SAVE_MODE_CODES)
                m_fileName.assignWide(proposedFileName(saveWideOf(storedCodeListName().c_str())).c_str());
            if (m_mode == SAVE_MODE_CONFIGURATION)
                m_fileName.assignWide(configurationSetName().c_str());
            break;
        }
        default:
            break;
        }
        // Both members keep the values as read, because storeGsiOptions() compares against them.
        // Only the selection is limited: a stored mask 5 shows item 0, and a GSI job export then
        // writes 0 over it.
        m_mask = devGetStatusOr(STATUS_GSI_MASK, 0);
        m_gsi16 = devGetStatusOr(STATUS_GSI_16, 0);
        m_maskList->select(static_cast<std::uint16_t>(m_mask >= 0 && m_mask <= 2 ? m_mask : 0));
        m_gsiList->select(m_gsi16 != 0 ? 1 : 0);
    }
    UserDialogAdgC::activate();
}

// Derives the extension and the edit state of the mask and GSI adgets from the current format:
// state 0 for GSI, 2 for the others. A typed extension is overwritten, so call it only when the
// format is first shown or has changed.
void DamSaveJobDlgC::showExtension()
{
    const std::int16_t index = currentIndex();
    m_extension.assignWide(extensionOf(index).c_str());
    const std::int32_t state = index == SAVE_GSI ? 0 : 2;
    for (StringAdgC* field : {m_maskLabel, m_gsiLabel})
        field->setEditState(this, state);
    for (SelectionListAdgC* field : {m_maskList, m_gsiList})
        field->setEditState(this, state);
}

// Moves one position and wraps at both ends: with three formats, forward from 2 gives 0 and back
// from 0 gives 2. The early return for an empty list is needed because size() - 1 is unsigned and
// would become a huge position.
void DamSaveJobDlgC::stepFormat(bool forward)
{
    if (m_formats.empty())
        return;
    if (forward)
        m_current = m_current + 1 >= m_formats.size() ? 0 : m_current + 1;
    else
        m_current = m_current == 0 ? m_formats.size() - 1 : m_current - 1;
    m_formatText.format("%s", m_formats[m_current].name);
    m_formatField->setItemText(0, &m_formatText);
    showExtension();
}

void DamSaveJobDlgC::previousFormat()
{
    stepFormat(false);
}

void DamSaveJobDlgC::nextFormat()
{
    stepFormat(true);
}

// Selects the format by its format-list index and stores its name, which loadFormats() looks for
// the next time.
void DamSaveJobDlgC::storeFormat()
{
    if (m_current >= m_formats.size())
        return;
    FormatListC list(false);
    list.selectFormat(m_formats[m_current].index);
    devSetSysAscii(TEXT_LAST_FORMAT, m_formats[m_current].name);
}

// Keeps the extension in the system text of the current format, where extensionOf() finds it
// again. A format without such a text, an extension of more than 17 characters or one that cannot
// be narrowed is not stored; the export still goes on with it.
void DamSaveJobDlgC::storeExtension()
{
    const unsigned short text = extensionTextOf(currentIndex());
    if (text == 0)
        return;
    char narrow[DEV_SYS_TEXT_SIZE + 1] = {};
    const std::u16string extension = trimBlanks(m_extension.data());
    if (extension.size() > EXTENSION_LIMIT || !wideToNarrowN(narrow, sizeof narrow, extension.c_str()))
        return;
    devSetSysAscii(text, narrow);
}

void DamSaveJobDlgC::storeGsiOptions()
{
    if (currentIndex() != SAVE_GSI)
        return;
    const short mask = static_cast<short>(m_maskList->getSelection());
    const short gsi16 = static_cast<short>(m_gsiList->getSelection());
    if (mask != m_mask && mask <= 2)
        devSetStatus(STATUS_GSI_MASK, mask);
    // The value read earlier is reduced to 0 or 1 before the comparison, so a stored 3 with item 1
    // chosen counts as unchanged and is not written.
    if (gsi16 != (m_gsi16 != 0 ? 1 : 0) && gsi16 <= 1)
        devSetStatus(STATUS_GSI_16, gsi16);
}

// Checks the mode, the name, the user format, an existing file and, for a configuration, the
// battery, in that order. Each refusal answers a NopCmdC, so this dialog stays open for another
// try.
CommandC* DamSaveJobDlgC::startExport()
{
    if (m_mode != SAVE_MODE_JOBS && m_mode != SAVE_MODE_ROADS && m_mode != SAVE_MODE_FORMATS &&
        m_mode != SAVE_MODE_CODES && m_mode != SAVE_MODE_CONFIGURATION)
        return saveNop();
    const std::u16string name = trimBlanks(m_fileName.data());
    const std::u16string extension = trimBlanks(m_extension.data());
    // A blank extension drops the dot as well: "Pit" with "GSI" gives "Pit.GSI", "Pit" alone stays
    // "Pit".
    const std::u16string file = extension.empty() ? name : name + u"." + extension;
    // The name becomes a path in the chosen folder: a plain name only.
    if (!isPlainFileName(name) || !isPlainFileName(file))
    {
        devBeepAlarm();
        return saveNop();
    }
    // A user format that cannot be read, or writes no point, is refused when
    // chosen, by its file's name: the export would end "done" with nothing.
    if (m_mode == SAVE_MODE_JOBS && m_current < m_formats.size() &&
        !userformatcheck::checkOrTell(m_formats[m_current].index))
        return saveNop();
    // An answer of 0 from devFileExist() leads to the question. It is skipped when the kind status
    // is 2; a status that cannot be read counts as 0 and so does not skip it.
    if (devGetStatusOr(STATUS_KIND, 0) != SAVE_KIND_BOTH && devFileExist(m_folder.c_str(), file.c_str()) == 0)
    {
        // Answer 1 keeps the old file until the export has written the new
        // one completely: the status dialog replaces it only then.
        DamFileExistDlgC box;
        if (box.run() != 1)
            return saveNop();
    }
    DialogAdgC* status = nullptr;
    if (m_mode == SAVE_MODE_CONFIGURATION)
    {
        // The battery is asked about before the set is written.
        DTXDiscDlgC battery;
        if (battery.run() != 1)
            return saveNop();
    }
    // Settings are stored only after the last question, so an export the user cancels leaves them
    // as they were. User formats, code lists and configurations store none.
    switch (m_mode)
    {
    case SAVE_MODE_CONFIGURATION:
        status = new DamExpCfgStsDlgC(m_application, name.c_str());
        break;
    case SAVE_MODE_ROADS:
        storeFormat();
        storeExtension();
        status = new DamExpRdStatusDlgC(m_application, false, extension.c_str(), name.c_str());
        break;
    case SAVE_MODE_FORMATS:
        status = new DamExpFrtStsDlgC(m_application, false, extension.c_str(), name.c_str());
        break;
    case SAVE_MODE_CODES:
        status = new DamExpCodelStsDlgC(m_application, extension.c_str(), name.c_str());
        break;
    default:
        storeFormat();
        storeExtension();
        storeGsiOptions();
        // The ASCII format asks for its layout first; the definition opens the
        // export status dialog.
        if (currentIndex() == SAVE_ASCII)
            status = new DAMAsciExportDefDlgC(m_application, 0, extension.c_str(), name.c_str());
        else
            status = new DamExpStatusDlgC(m_application, false, extension.c_str(), name.c_str());
        break;
    }
    // The next dialog takes the place of this one. The use is counted here, past all refusals, so
    // only an export that goes on is counted.
    auto* replaceBy = new DlgCmdC();
    replaceBy->setOperation(status, DLG_OP_REPLACE);
    countProgramUse(SAVE_TRANSFER_USE);
    return replaceBy;
}

// The answer of waitForStick() decides the way back: false puts the export data dialog in place of
// this one, true starts the file manager.
CommandC* DamSaveJobDlgC::backAction()
{
    if (!waitForStick())
    {
        auto* replaceBy = new DlgCmdC();
        replaceBy->setOperation(new DAMExportDataDlgC(false), DLG_OP_REPLACE);
        return replaceBy;
    }
    // The file manager starts again in the mode kept in the list.
    auto* start = new ApplCmdC();
    start->setOperation(new FileManagerApplC(), APPL_OP_START);
    return start;
}

// Steps the format only if the command that came with the key has the format field as its target.
// That command is then exchanged for a NopCmdC, so the caller does not carry on with the original.
void DamSaveJobDlgC::onKey(std::int32_t keyCode, CommandC*& command)
{
    if ((keyCode == KEY_LEFT || keyCode == KEY_RIGHT) && command != nullptr && command->getTarget() == m_formatField)
    {
        stepFormat(keyCode == KEY_RIGHT);
        replace(command, saveNop());
    }
}

// Sends user commands of the softkeys to backAction() or startExport() and puts the result in
// place of the incoming command. Other user commands end as null; null and the remaining kinds go
// to the base class.
void DamSaveJobDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    if (command->getTarget() == m_softkeys)
    {
        const std::int16_t softkey = m_softkeys->getPressedSoftkey();
        if (softkey == SOFTKEY_BACK)
            replace(command, backAction());
        else if (softkey == SOFTKEY_EXPORT)
            replace(command, startExport());
        else
            replace(command, nullptr);
        return;
    }
    replace(command, nullptr);
}

bool DamSaveJobDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_titleLine->isUsable() && m_formatLabel->isUsable() &&
           m_nameLabel->isUsable() && m_nameField->isUsable() && m_extensionField->isUsable() &&
           m_formatField->isUsable() && m_softkeys->isUsable();
}
