/*
 * Lets the user edit the layout of an ASCII export and writes it to the device statuses only on
 * Continue. The constructor fills the lists and loadLayout() selects what the statuses hold; after
 * that, choices live in the lists and in m_pendingUnit. List and softkey commands arrive in
 * filterCommand(), keys in handleEvent(), and a handled command is replaced by an empty one or by
 * one that changes the dialog. storeLayout() checks the columns before its first write, and the
 * export status dialog is created only after it succeeds.
 */
#include "app/data/transfer/DAMAsciExportDefDlgC.h"

#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/data/manager/DamASIWrongDataDlgC.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamAsciLayout.h"
#include "app/data/manager/DamExpStatusDlgC.h"
#include "app/data/manager/DamKeyFirst.h"
#include "app/data/transfer/DamSaveJobDlgC.h"
#include "app/exchange/ascii/AsciiLayoutT.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/NopCmdC.h"
#include "app/services/InfoFixDlgC.h"
#include "app/services/TiltStateT.h"

namespace
{
const std::int32_t ASCIIEXP_HIDDEN = 2;
const std::int32_t ASCIIEXP_IDLE = 3;
// Digits are refused in the user separator.
const std::uint32_t ASCIIEXP_SEPARATOR_OPTIONS = 0x200;
const int ASCIIEXP_REPEAT_COLUMNS = 6;

// Takes over the new command and frees the old one. The argument is built before the call, so the
// old command still exists while its replacement is being made.
void asciiExpReplace(CommandC*& command, CommandC* with)
{
    delete command;
    command = with;
}
} // namespace

// The text fields get pointers to string members of this object, so those strings must live as
// long as the fields; the destructor deletes the fields in its body, before the members go.
// Whether the further fields exist is asked once here and kept in m_mining, which decides the
// length of the lists, the visible columns and the number of statuses written.
DAMAsciExportDefDlgC::DAMAsciExportDefDlgC(DamApplC& application, std::int16_t kind, const char16_t* extension,
                                           const char16_t* fileName)
    : UserDialogAdgC(DIALOG_ID), m_application(application), m_kind(kind),
      m_extension(extension != nullptr ? extension : u""), m_fileName(fileName != nullptr ? fileName : u""),
      m_pendingUnit(0), m_foundUnit(0), m_mining(dam_ascii::hasMiningFields()), m_command(CMD_KIND_USER, 0),
      m_separator(new SelectionListAdgC(SEPARATOR_LIST)), m_columns(), m_header(new SelectionListAdgC(HEADER_LIST)),
      m_unit(new SelectionListAdgC(UNIT_LIST)), m_previewField(new StringAdgC(PREVIEW, &m_preview, nullptr)),
      m_userSeparatorField(new StringAdgC(USER_SEPARATOR, &m_userSeparator, nullptr)),
      m_columnLabelFields{new StringAdgC(COLUMN_7_LABEL, &m_columnLabels[0], nullptr),
                          new StringAdgC(COLUMN_8_LABEL, &m_columnLabels[1], nullptr)},
      m_softkeys(new SoftkeysAdgC(SOFTKEYS))
{
    m_columnLabels[0].loadText(COLUMN_7_TEXT);
    m_columnLabels[1].loadText(COLUMN_8_TEXT);
    for (StringAdgC* label : m_columnLabelFields)
    {
        label->setEditState(nullptr, m_mining ? ASCIIEXP_IDLE : ASCIIEXP_HIDDEN);
        label->setAlignment(StringAdgC::ALIGN_LEFT);
    }
    if (m_extension.size() > 256)
        m_extension.resize(256);
    if (m_fileName.size() > 256)
        m_fileName.resize(256);
    for (TEXT_ID id : dam_ascii::SEPARATOR_ITEMS)
        m_separator->addItemTextId(id, &m_command);
    for (int c = 0; c < COLUMNS; ++c)
    {
        // The list ids are not contiguous: index 5 gives 15377, but index 6 gives 15385 and index
        // 7 gives 15386, as the header list already has 15378.
        const auto id = static_cast<std::int16_t>(c < 6 ? FIRST_COLUMN_LIST + c : COLUMN_7_LIST + (c - 6));
        m_columns[c] = new SelectionListAdgC(id);
        // Columns 1 to 6 offer the further fields only where they exist;
        // columns 7 and 8 always list them (and are hidden without them).
        const int last = (c < 6 && !m_mining) ? dam_ascii::LAST_PLAIN_CODE : dam_ascii::LAST_MINING_CODE;
        // Items are added in code order, so the index of a selection is the column code itself.
        // selectColumns() and readColumns() rely on this and convert nothing.
        for (int code = 0; code <= last; ++code)
            m_columns[c]->addItemTextId(dam_ascii::COLUMN_ITEMS[code], &m_command);
    }
    m_header->addItemTextId(dam_ascii::HEADER_NONE, &m_command);
    m_header->addItemTextId(dam_ascii::HEADER_LINE, &m_command);
    for (TEXT_ID id : dam_ascii::UNIT_ITEMS)
        m_unit->addItemTextId(id, &m_command);
    m_userSeparatorField->addOptions(ASCIIEXP_SEPARATOR_OPTIONS);
    m_userSeparatorField->setEditState(nullptr, ASCIIEXP_HIDDEN);
    m_previewField->setEditState(nullptr, ASCIIEXP_IDLE);
    m_previewField->setAlignment(StringAdgC::ALIGN_LEFT);
    if (!m_mining)
    {
        m_columns[6]->setEditState(nullptr, ASCIIEXP_HIDDEN);
        m_columns[7]->setEditState(nullptr, ASCIIEXP_HIDDEN);
    }
    m_softkeys->addSoftkey(SOFTKEY_DEFAULTS, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_CONTINUE, &m_command);
    // Must come last, since it selects items in lists that have to be filled first.
    loadLayout();
}

DAMAsciExportDefDlgC::~DAMAsciExportDefDlgC()
{
    // Hidden first, while the parts of the dialog still exist.
    hide();
    delete m_softkeys;
    for (StringAdgC* label : m_columnLabelFields)
        delete label;
    delete m_userSeparatorField;
    delete m_previewField;
    delete m_unit;
    delete m_header;
    for (SelectionListAdgC* list : m_columns)
        delete list;
    delete m_separator;
}

void DAMAsciExportDefDlgC::selectColumns(const int* codes)
{
    for (int c = 0; c < COLUMNS; ++c)
        m_columns[c]->setSelectionAndInitial(static_cast<std::uint16_t>(codes[c]));
}

// Brings the stored statuses into the lists. It writes no status, so calling it again simply drops
// the edits made since.
void DAMAsciExportDefDlgC::loadLayout()
{
    m_separator->setSelectionAndInitial(
        dam_ascii::separatorItemOf(devGetStatusOr(ACI::STATUS_DELIMITER, 0)));
    int stored[COLUMNS] = {};
    bool any = false;
    for (int c = 0; c < COLUMNS; ++c)
    {
        stored[c] = devGetStatusOr(static_cast<unsigned short>(ACI::STATUS_FIRST_COLUMN + c), 0);
        // Eight zeros count as no stored layout and lead to the default columns.
        any = any || stored[c] != 0;
    }
    int codes[COLUMNS] = {};
    if (any && !dam_ascii::hasRepeat(stored, ASCIIEXP_REPEAT_COLUMNS))
    {
        const int last = m_mining ? dam_ascii::LAST_MINING_CODE : dam_ascii::LAST_PLAIN_CODE;
        // A single unknown code costs only its own column: -1 in the third column becomes 3, while
        // the others keep their stored codes. Columns 7 and 8 fall back to 0 instead.
        for (int c = 0; c < 6; ++c)
            codes[c] = (stored[c] < 0 || stored[c] > last) ? c + 1 : stored[c];
        for (int c = 6; c < COLUMNS; ++c)
            codes[c] = (!m_mining || stored[c] < 0 || stored[c] > last) ? 0 : stored[c];
    }
    else
    {
        // The default is 1 to 6 in order, followed by 7 and 8 with the further fields or by 0 and
        // 0 without them.
        for (int c = 0; c < COLUMNS; ++c)
            codes[c] = c < 6 ? c + 1 : (m_mining ? c + 1 : 0);
    }
    selectColumns(codes);
    const short character = devGetStatusOr(ACI::STATUS_EXPORT_CHARACTER, 0);
    m_userSeparator.clear();
    // Only 1 to 255 fits one narrow character; 0, which also stands for an unreadable status,
    // gives the "-".
    if (character > 0 && character < 256)
        m_userSeparator.appendChar(static_cast<char>(character));
    else
        m_userSeparator.appendNarrow("-");
    m_header->setSelectionAndInitial(devGetStatusOr(ACI::STATUS_HEADER, 0) != 0 ? 1 : 0);
    m_foundUnit = devGetStatusOr(dam_ascii::STATUS_DISTANCE_UNIT, 0);
    // Found and pending unit start equal and differ only once the user picks another unit;
    // storeLayout() hands both on.
    m_pendingUnit = m_foundUnit;
    m_unit->setSelectionAndInitial(dam_ascii::unitItemOf(m_foundUnit));
    updatePreview();
}

void DAMAsciExportDefDlgC::readColumns(int* columns) const
{
    for (int c = 0; c < COLUMNS; ++c)
        columns[c] = (c >= 6 && !m_mining) ? 0 : m_columns[c]->getSelection();
}

// A refused layout returns before the first write, so the statuses keep their former state as a
// whole.
bool DAMAsciExportDefDlgC::storeLayout()
{
    int columns[COLUMNS] = {};
    readColumns(columns);
    if (!dam_ascii::isLayoutValid(columns, COLUMNS, ASCIIEXP_REPEAT_COLUMNS, true, m_mining))
        return false;
    // Without the further fields only six columns are written, and the statuses of columns 7 and 8
    // keep what they hold.
    const int written = m_mining ? COLUMNS : 6;
    for (int c = 0; c < written; ++c)
        devSetStatus(static_cast<unsigned short>(ACI::STATUS_FIRST_COLUMN + c), static_cast<short>(columns[c]));
    devSetStatus(ACI::STATUS_DELIMITER, static_cast<short>(m_separator->getSelection()));
    devSetStatus(ACI::STATUS_HEADER, static_cast<short>(m_header->getSelection()));
    dam_ascii::applyUnitForSession(m_pendingUnit, m_foundUnit);
    return true;
}

// Resets the dialog alone; the statuses change only with Continue. The unit has no fixed default:
// it is read again from its status, which drops a choice not yet stored.
void DAMAsciExportDefDlgC::setDefaults()
{
    m_separator->setSelectionAndInitial(0);
    m_userSeparator.assignNarrow("-");
    m_userSeparatorField->setEditState(this, ASCIIEXP_HIDDEN);
    m_foundUnit = devGetStatusOr(dam_ascii::STATUS_DISTANCE_UNIT, 0);
    m_pendingUnit = m_foundUnit;
    m_unit->setSelectionAndInitial(dam_ascii::unitItemOf(m_foundUnit));
    int codes[COLUMNS] = {};
    for (int c = 0; c < COLUMNS; ++c)
        codes[c] = c < 6 ? c + 1 : (m_mining ? c + 1 : 0);
    selectColumns(codes);
    m_header->setSelectionAndInitial(0);
    updatePreview();
}

// Builds the sample line from the current selections, not from the statuses, so it has to run
// after each change of a column or the separator.
void DAMAsciExportDefDlgC::updatePreview()
{
    int columns[COLUMNS] = {};
    readColumns(columns);
    dam_ascii::buildPreview(columns, COLUMNS, m_separator->getSelection(), m_preview);
    dam_ascii::padWithBlanks(m_preview, PREVIEW_WIDTH);
    m_userSeparatorField->setEditState(this, ASCIIEXP_HIDDEN);
}

// A new unit is only noted in m_pendingUnit. When the status is fixed, the user is told and the
// list goes back to the unit found, with the pending one unchanged.
void DAMAsciExportDefDlgC::onUnitChosen()
{
    if (isStatusFixed(dam_ascii::STATUS_DISTANCE_UNIT))
    {
        {
            InfoFixDlgC box;
            box.run();
        }
        m_unit->setSelectionAndInitial(dam_ascii::unitItemOf(m_foundUnit));
        return;
    }
    const std::uint16_t item = m_unit->getSelection();
    // Only items 0 to 2 are taken as a choice; a higher item leaves the pending unit as it was.
    if (item <= 2)
        m_pendingUnit = static_cast<short>(item);
}

// Escape leaves without storing, so the edits are lost. Left and right only rebuild the preview
// and leave the command to the caller.
void DAMAsciExportDefDlgC::onKey(std::int32_t key, CommandC*& command)
{
    if (key == KEY_ESC)
    {
        asciiExpReplace(command, back());
        return;
    }
    if (key == KEY_LEFT || key == KEY_RIGHT)
        updatePreview();
}

void DAMAsciExportDefDlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (!damHandleKeyFirst(*this, event, command, [this](std::int32_t key, CommandC*& slot) { onKey(key, slot); }))
        UserDialogAdgC::handleEvent(event, command);
}

// The lists and softkeys share one command object for their items, so the target tells them apart.
// Commands of another kind, or none at all, go to the base class; any user command that is not
// from the softkeys or the unit list counts as a layout change and refreshes the preview.
void DAMAsciExportDefDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    if (command->getTarget() == m_softkeys)
    {
        onSoftkey(command);
        return;
    }
    if (command->getTarget() == m_unit)
        onUnitChosen();
    else
        updatePreview();
    asciiExpReplace(command, new NopCmdC());
}

void DAMAsciExportDefDlgC::onSoftkey(CommandC*& command)
{
    switch (m_softkeys->getPressedSoftkey())
    {
    case SOFTKEY_DEFAULTS:
        setDefaults();
        asciiExpReplace(command, new NopCmdC());
        return;
    case SOFTKEY_CONTINUE:
        asciiExpReplace(command, continueExport());
        return;
    default:
        asciiExpReplace(command, new NopCmdC());
        return;
    }
}

// An invalid layout shows a message and returns an empty command, which keeps this dialog open
// with the edits intact. Otherwise the layout is already stored when the status dialog is created.
CommandC* DAMAsciExportDefDlgC::continueExport()
{
    if (!storeLayout())
    {
        DamASIWrongDataDlgC box;
        box.run();
        return new NopCmdC();
    }
    auto* replaceBy = new DlgCmdC();
    replaceBy->setOperation(new DamExpStatusDlgC(m_application, m_kind != 0, m_extension.c_str(), m_fileName.c_str()),
                            DLG_OP_REPLACE);
    return replaceBy;
}

CommandC* DAMAsciExportDefDlgC::back()
{
    auto* replaceBy = new DlgCmdC();
    replaceBy->setOperation(new DamSaveJobDlgC(m_application), DLG_OP_REPLACE);
    return replaceBy;
}

// One unusable part makes the whole dialog unusable; columns 7 and 8 count even while they are
// hidden.
bool DAMAsciExportDefDlgC::isUsable() const
{
    bool usable = UserDialogAdgC::isUsable() && m_separator->isUsable() && m_header->isUsable() &&
                  m_unit->isUsable() && m_previewField->isUsable() && m_userSeparatorField->isUsable() &&
                  m_softkeys->isUsable();
    for (const SelectionListAdgC* list : m_columns)
        usable = usable && list->isUsable();
    return usable;
}
