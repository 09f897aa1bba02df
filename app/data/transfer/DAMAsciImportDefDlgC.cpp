/*
 * Lets the user describe how the lines of an ASCII file are to be read, then stores that layout
 * and starts the import. Settings are loaded from the statuses, edited in the fields and lists,
 * and written back only by storeLayout(), which Continue calls before the import status dialog is
 * created. Commands from lists and softkeys run through filterCommand(), keys through
 * handleEvent(). The following dialogs come from factory functions and are put in place by the
 * application object, which fills in the command to return.
 */
#include "app/data/transfer/DAMAsciImportDefDlgC.h"

#include <cstdio>

#include "app/adgets/NumericAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/data/manager/DamASIWrongDataDlgC.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamAsciLayout.h"
#include "app/data/transfer/DamImportHandOver.h"
#include "app/data/manager/DamKeyFirst.h"
#include "app/data/manager/Dam_AsciViewDlgC.h"
#include "app/exchange/ascii/AsciiLayoutT.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/NopCmdC.h"
#include "app/services/InfoFixDlgC.h"
#include "app/services/TiltStateT.h"

namespace
{
const std::int32_t ASCIIIMP_HIDDEN = 2;
const std::int32_t ASCIIIMP_IDLE = 3;
// Digits, '.', '+' and '-' are refused in the user separator.
const std::uint32_t ASCIIIMP_SEPARATOR_OPTIONS = 0x218;
const int ASCIIIMP_REPEAT_COLUMNS = 2;
const TEXT_ID ASCIIIMP_TRANSFER_NAME = 27067;
const double ASCIIIMP_FIRST_LINE_MAX = 99.0;

// Owns both sides of the exchange: the old command is freed and the slot then holds the new one.
void asciiImpReplace(CommandC*& command, CommandC* with)
{
    delete command;
    command = with;
}
} // namespace

// The first-line field and the text fields work directly on members of this object, so edits
// appear there without being copied back. The lists must be filled before loadLayout() selects in
// them, which is why it is the last call.
DAMAsciImportDefDlgC::DAMAsciImportDefDlgC(DamApplC& application, const char* jobName, bool append)
    : UserDialogAdgC(DIALOG_ID), m_application(application), m_jobName(), m_append(append), m_firstLine(1.0),
      m_pendingUnit(0), m_foundUnit(0), m_command(CMD_KIND_USER, 0),
      m_firstLineField(new NumericAdgC(FIRST_LINE, &m_firstLine, nullptr)),
      m_separator(new SelectionListAdgC(SEPARATOR_LIST)),
      m_userSeparatorField(new StringAdgC(USER_SEPARATOR, &m_userSeparator, nullptr)), m_columns(),
      m_previewField(new StringAdgC(PREVIEW, &m_preview, nullptr)), m_unit(new SelectionListAdgC(UNIT_LIST)),
      m_softkeys(new SoftkeysAdgC(SOFTKEYS))
{
    // Cuts the name to 17 characters and always ends it with a NUL; a null name becomes an empty
    // one.
    std::snprintf(m_jobName, sizeof m_jobName, "%s", jobName != nullptr ? jobName : "");
    m_firstLineField->setRange(1.0, ASCIIIMP_FIRST_LINE_MAX);
    m_firstLineField->setDecimals(0);
    for (TEXT_ID id : dam_ascii::SEPARATOR_ITEMS)
        m_separator->addItemTextId(id, &m_command);
    for (int c = 0; c < COLUMNS; ++c)
    {
        m_columns[c] = new SelectionListAdgC(static_cast<std::int16_t>(FIRST_COLUMN_LIST + c));
        // Codes 0 to 4 are added in order, so the selected index can be stored as the column code.
        for (int code = 0; code <= LAST_CODE; ++code)
            m_columns[c]->addItemTextId(dam_ascii::COLUMN_ITEMS[code], &m_command);
    }
    for (TEXT_ID id : dam_ascii::UNIT_ITEMS)
        m_unit->addItemTextId(id, &m_command);
    m_userSeparatorField->addOptions(ASCIIIMP_SEPARATOR_OPTIONS);
    m_userSeparatorField->setEditState(nullptr, ASCIIIMP_HIDDEN);
    m_previewField->setEditState(nullptr, ASCIIIMP_IDLE);
    m_previewField->setAlignment(StringAdgC::ALIGN_LEFT);
    m_softkeys->addSoftkey(SOFTKEY_VIEW, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_DEFAULTS, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_CONTINUE, &m_command);
    loadLayout();
}

DAMAsciImportDefDlgC::~DAMAsciImportDefDlgC()
{
    hide();
    delete m_softkeys;
    delete m_unit;
    delete m_previewField;
    for (SelectionListAdgC* list : m_columns)
        delete list;
    delete m_userSeparatorField;
    delete m_separator;
    delete m_firstLineField;
}

// Reads the unit afresh and sets the list, the found and the pending unit together, dropping a
// choice not yet stored.
void DAMAsciImportDefDlgC::takeUnit()
{
    m_foundUnit = devGetStatusOr(dam_ascii::STATUS_DISTANCE_UNIT, 0);
    const std::uint16_t item = dam_ascii::unitItemOf(m_foundUnit);
    // The import takes the listed unit itself, so continuing writes it.
    m_pendingUnit = m_foundUnit >= 0 && m_foundUnit <= 7 ? static_cast<short>(item) : m_foundUnit;
    m_unit->setSelectionAndInitial(item);
}

void DAMAsciImportDefDlgC::loadLayout()
{
    const short first = devGetStatusOr(ACI::STATUS_FIRST_LINE, 1);
    // Brings the stored number into 1 to 99, the range of the field: 0 becomes 1 and 150 becomes
    // 99.
    m_firstLine = first <= 0 ? 1.0 : (first > ASCIIIMP_FIRST_LINE_MAX ? ASCIIIMP_FIRST_LINE_MAX : first);
    m_separator->setSelectionAndInitial(dam_ascii::separatorItemOf(devGetStatusOr(ACI::STATUS_DELIMITER, 0)));
    int stored[COLUMNS] = {};
    bool any = false;
    for (int c = 0; c < COLUMNS; ++c)
    {
        stored[c] = devGetStatusOr(static_cast<unsigned short>(ACI::STATUS_FIRST_COLUMN + c), 0);
        any = any || stored[c] != 0;
    }
    // The stored columns are used as a set or not at all: four zeros or a reported repeat give 1,
    // 2, 3, 4.
    const bool useStored = any && !dam_ascii::hasRepeat(stored, ASCIIIMP_REPEAT_COLUMNS);
    for (int c = 0; c < COLUMNS; ++c)
    {
        // A code the reader does not know stands as the column's own.
        const int code = useStored ? stored[c] : c + 1;
        // In a stored layout of 2, 1, 7, 0 the 7 is above the last code and becomes 3, the
        // column's own number, while the 0 is valid and stays.
        m_columns[c]->setSelectionAndInitial(static_cast<std::uint16_t>(code < 0 || code > LAST_CODE ? c + 1 : code));
    }
    const short character = devGetStatusOr(ACI::STATUS_IMPORT_CHARACTER, 0);
    m_userSeparator.clear();
    // One narrow character holds 1 to 255; any other value selects the "@".
    if (character > 0 && character < 256)
        m_userSeparator.appendChar(static_cast<char>(character));
    else
        m_userSeparator.appendNarrow("@");
    takeUnit();
    updatePreview();
}

void DAMAsciImportDefDlgC::readColumns(int* columns) const
{
    for (int c = 0; c < COLUMNS; ++c)
        columns[c] = m_columns[c]->getSelection();
}

// The columns are checked first, so a refused layout changes no status. The found and pending
// units go on together at the end.
bool DAMAsciImportDefDlgC::storeLayout()
{
    int columns[COLUMNS] = {};
    readColumns(columns);
    if (!dam_ascii::isLayoutValid(columns, COLUMNS, ASCIIIMP_REPEAT_COLUMNS, false, false))
        return false;
    for (int c = 0; c < COLUMNS; ++c)
        devSetStatus(static_cast<unsigned short>(ACI::STATUS_FIRST_COLUMN + c), static_cast<short>(columns[c]));
    devSetStatus(ACI::STATUS_DELIMITER, static_cast<short>(m_separator->getSelection()));
    // Limited once more before the conversion, which cuts off decimals: 12.7 is stored as 12, and
    // the result stays within 1 to 99.
    double first = m_firstLine < 1.0 ? 1.0 : (m_firstLine > ASCIIIMP_FIRST_LINE_MAX ? ASCIIIMP_FIRST_LINE_MAX : m_firstLine);
    devSetStatus(ACI::STATUS_FIRST_LINE, static_cast<short>(first));
    dam_ascii::applyUnitForSession(m_pendingUnit, m_foundUnit);
    return true;
}

// Changes only what the dialog shows, and the statuses follow with Continue. The preview is
// rebuilt last because it reads the lists reset above.
void DAMAsciImportDefDlgC::setDefaults()
{
    m_separator->setSelectionAndInitial(0);
    m_userSeparator.assignNarrow("-");
    m_userSeparatorField->setEditState(this, ASCIIIMP_HIDDEN);
    takeUnit();
    m_firstLine = 1.0;
    for (int c = 0; c < COLUMNS; ++c)
        m_columns[c]->setSelectionAndInitial(static_cast<std::uint16_t>(c + 1));
    updatePreview();
}

// Reads the selections as they are at this moment, so callers must set the lists first. The line
// is padded with blanks to the preview width.
void DAMAsciImportDefDlgC::updatePreview()
{
    int columns[COLUMNS] = {};
    readColumns(columns);
    dam_ascii::buildPreview(columns, COLUMNS, m_separator->getSelection(), m_preview);
    dam_ascii::padWithBlanks(m_preview, PREVIEW_WIDTH);
    m_userSeparatorField->setEditState(this, ASCIIIMP_HIDDEN);
}

void DAMAsciImportDefDlgC::onUnitChosen()
{
    if (isStatusFixed(dam_ascii::STATUS_DISTANCE_UNIT))
    {
        {
            InfoFixDlgC box;
            box.run();
        }
        // Puts the list back to the found unit, as the user's selection has already moved it. The
        // pending unit is not touched.
        m_unit->setSelectionAndInitial(dam_ascii::unitItemOf(m_foundUnit));
        return;
    }
    const std::uint16_t item = m_unit->getSelection();
    // Items above 2 are no choice of a new unit and leave the pending one alone.
    if (item <= 2)
        m_pendingUnit = static_cast<short>(item);
}

void DAMAsciImportDefDlgC::onKey(std::int32_t key, CommandC*& command)
{
    if (key == KEY_ESC)
    {
        delete command;
        // Cleared at once, so the slot does not point to freed memory while back() runs. When no
        // command comes back, an empty one fills the slot.
        command = nullptr;
        CommandC* backTo = back();
        command = backTo != nullptr ? backTo : new NopCmdC();
        return;
    }
    if (key == KEY_LEFT || key == KEY_RIGHT)
        updatePreview();
}

void DAMAsciImportDefDlgC::handleEvent(EventC* event, CommandC*& command)
{
    // The key handler gets the event first; the base class sees it only when that handler reports
    // it as not handled.
    if (!damHandleKeyFirst(*this, event, command, [this](std::int32_t key, CommandC*& slot) { onKey(key, slot); }))
        UserDialogAdgC::handleEvent(event, command);
}

// Softkeys are sorted out before the lists because they supply their own replacement command. For
// the lists the effect is applied here and the command ends as an empty one.
void DAMAsciImportDefDlgC::filterCommand(CommandC*& command)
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
    asciiImpReplace(command, new NopCmdC());
}

void DAMAsciImportDefDlgC::onSoftkey(CommandC*& command)
{
    switch (m_softkeys->getPressedSoftkey())
    {
    case SOFTKEY_VIEW:
    {
        auto* open = new DlgCmdC();
        // Opened rather than put in place of this dialog, and nothing is stored beforehand, so the
        // edits stay pending during the view.
        open->setOperation(new Dam_AsciViewDlgC(), DLG_OP_OPEN);
        asciiImpReplace(command, open);
        return;
    }
    case SOFTKEY_DEFAULTS:
        setDefaults();
        asciiImpReplace(command, new NopCmdC());
        return;
    case SOFTKEY_CONTINUE:
        asciiImpReplace(command, continueImport());
        return;
    default:
        asciiImpReplace(command, new NopCmdC());
        return;
    }
}

// The layout reaches the reader through the statuses, not through arguments, so it must be stored
// before the status dialog is created. If it is refused, the empty command keeps this dialog open
// for correction.
CommandC* DAMAsciImportDefDlgC::continueImport()
{
    if (!storeLayout())
    {
        DamASIWrongDataDlgC box;
        box.run();
        return new NopCmdC();
    }
    CommandC* command = nullptr;
    DialogAdgC* status = createAsciiImportStatusDialog(m_application, m_jobName, m_append);
    m_application.replaceByProvided(status, ASCIIIMP_TRANSFER_NAME, command);
    return command;
}

// Returns to the target-name dialog without storing. The result stays null if the application
// object supplies no command, which onKey() allows for.
CommandC* DAMAsciImportDefDlgC::back()
{
    CommandC* command = nullptr;
    m_application.replaceByProvided(createImportTargetNameDialog(m_application), ASCIIIMP_TRANSFER_NAME, command);
    return command;
}

// Asks each field and list in turn; a single unusable one is enough for false.
bool DAMAsciImportDefDlgC::isUsable() const
{
    bool usable = UserDialogAdgC::isUsable() && m_firstLineField->isUsable() && m_separator->isUsable() &&
                  m_userSeparatorField->isUsable() && m_previewField->isUsable() && m_unit->isUsable() &&
                  m_softkeys->isUsable();
    for (const SelectionListAdgC* list : m_columns)
        usable = usable && list->isUsable();
    return usable;
}
