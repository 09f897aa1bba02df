/*
 * Edits one code, new or stored, through a working record that the application holds. activate()
 * loads that record by the text in m_code and showCode() fills the fields from it; later entries
 * arrive as user commands and go into the working record at once, so store() only has to save it.
 * m_editMode parts the two ways of saving: a stored code is updated and the list comes back, while
 * a new one is saved and the dialog stays open for the next. m_modified marks entries not yet
 * saved, which activate() must not load over and which leaving asks about.
 */
#include "app/data/manager/DamEvd42DlgC.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamKeyFirst.h"
#include "app/data/manager/DamCodeListExistsDlgC.h"
#include "app/data/manager/DamEvd41DlgC.h"
#include "app/data/manager/DamInvalidCodeNameDlgC.h"
#include "app/data/manager/DamQuickCodeExistsDlgC.h"
#include "app/data/search/DamDataSavedDlgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillIC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/ExchangeFormatsIC.h"
#include "app/services/PointIds.h"
#include "app/services/SureToTermIgnoreChangesDlgC.h"
#include "app/storage/FSCodelistC.h"
#include "app/storage/FSCodelistIteratorC.h"
#include "app/storage/FSCodelistNameC.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSReadTransactionC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"

namespace
{
const std::int32_t DAMEVD42_DISABLED = 2;
// "*" is refused in the code and the description; the number takes digits only.
const std::uint32_t DAMEVD42_TEXT_OPTIONS = 1;
const std::uint32_t DAMEVD42_NUMBER_OPTIONS = 0x5FF;

// An unconvertible text becomes an empty string, so callers never go on with a partial one.
void damEvd42Narrow(const FixStringT& text, char (&out)[FixStringT::MAX_LENGTH + 1])
{
    if (!text.toNarrow(out, sizeof(out)))
        out[0] = '\0';
}

// Takes 32 bits so that an entry is checked before it is narrowed to 16; narrowed first, 65541
// would pass as 5.
bool damEvd42IsNumber(std::int32_t number)
{
    return number >= 0 && number <= CodeListManagerC::MAX_CODE_NO;
}

// Any record of the code-list content at all.
bool damEvd42HasCodeList()
{
    FSItemIteratorC records;
    records.setContentType(FS_CONTENT_CODELIST);
    return records.count() > 0;
}
} // namespace

// Opens the dialog for a new code: no text, no number and m_editMode off. The cast gives null for
// another kind of application, which activate(), onKey() and onCommand() check.
DamEvd42DlgC::DamEvd42DlgC(ApplicationC& application)
    : UserDialogAdgC(DIALOG_ID), m_application(dynamic_cast<DamApplC*>(&application)), m_code(), m_description(),
      m_initialCode(), m_number(CodeListManagerC::NO_CODE_NO), m_initialNumber(CodeListManagerC::NO_CODE_NO),
      m_numberText(), m_names(), m_values(), m_modified(false), m_editMode(false), m_firstActivation(true),
      m_command(CMD_KIND_USER, 0), m_codeField(nullptr), m_descriptionField(nullptr), m_nameFields(), m_valueFields(),
      m_numberField(nullptr), m_softkeys(new SoftkeysAdgC(SOFTKEYS))
{
    construct();
    // Only a stored code has a number to clear.
    m_softkeys->setSoftkeyState(SOFTKEY_CLEAR_NUMBER, DAMEVD42_DISABLED);
}

// Builds the dialog as for a new code and then turns it into an editor. Only the text is kept
// here; the record itself is loaded by the first activate(). m_initialCode stays unchanged
// afterwards, as the text to return to when a new one is already in use.
DamEvd42DlgC::DamEvd42DlgC(ApplicationC& application, const FixStringT& code) : DamEvd42DlgC(application)
{
    m_code.assign(code);
    m_initialCode.assign(code);
    m_editMode = true;
    // Undoes the disabling that the constructor it delegates to has just done.
    m_softkeys->setSoftkeyState(SOFTKEY_CLEAR_NUMBER, 0);
}

// Every field but the attribute names gets m_command, so an entry in it reaches onCommand(), which
// picks the field by the command's target. The names are filled from the record and have no branch
// there.
void DamEvd42DlgC::construct()
{
    m_codeField = new StringAdgC(CODE_FIELD, &m_code, &m_command);
    m_codeField->addOptions(DAMEVD42_TEXT_OPTIONS);
    m_descriptionField = new StringAdgC(DESCRIPTION_FIELD, &m_description, &m_command);
    m_descriptionField->addOptions(DAMEVD42_TEXT_OPTIONS);
    for (int i = 0; i < ATTRIBUTES; ++i)
    {
        m_nameFields[i] = new StringAdgC(static_cast<std::int16_t>(FIRST_NAME_FIELD + i), &m_names[i], nullptr);
        m_nameFields[i]->setAlignment(StringAdgC::ALIGN_LEFT);
        m_valueFields[i] = new StringAdgC(static_cast<std::int16_t>(FIRST_VALUE_FIELD + i), &m_values[i], &m_command);
    }
    m_numberField = new StringAdgC(NUMBER_FIELD, &m_numberText, &m_command);
    m_numberField->addOptions(DAMEVD42_NUMBER_OPTIONS);
    m_softkeys->addSoftkey(SOFTKEY_STORE, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_BACK, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_NEXT_PAGE, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_EXIT, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_PREVIOUS_PAGE, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_CLEAR_NUMBER, &m_command);
}

DamEvd42DlgC::~DamEvd42DlgC()
{
    // The dialog is hidden while its fields still exist; they are deleted after that.
    hide();
    delete m_softkeys;
    delete m_numberField;
    for (int i = ATTRIBUTES - 1; i >= 0; --i)
    {
        delete m_valueFields[i];
        delete m_nameFields[i];
    }
    delete m_descriptionField;
    delete m_codeField;
}

// The record belongs to the application and must not be deleted here. It is null without an
// application; most callers use the result unchecked because onCommand() has tested for that
// before.
FSCodelistC* DamEvd42DlgC::record() const
{
    return m_application != nullptr ? &m_application->getCode() : nullptr;
}

std::int32_t DamEvd42DlgC::getSoftkeyState(std::int16_t id) const
{
    const SoftkeysAdgC::EntryT* entry = m_softkeys->findEntry(id);
    return entry != nullptr ? entry->state : -1;
}

void DamEvd42DlgC::activate()
{
    // A box closing over changed entries must not read them back.
    if (m_application != nullptr && !m_modified)
    {
        char code[FixStringT::MAX_LENGTH + 1] = {};
        damEvd42Narrow(m_code, code);
        // The working record is reset before the load, so nothing of a code handled earlier mixes
        // with this one. The read transaction ends with its block, before the fields are filled.
        m_application->resetCode();
        {
            FSReadTransactionC reads;
            m_application->loadCodeByName(code, m_firstActivation);
        }
        m_number = record()->getCodeNo();
        // Remembers the number as loaded; onCodeNumberEntered() returns to it when the entered one
        // is in use.
        m_initialNumber = m_number;
        showCode(*record());
    }
    m_firstActivation = false;
    UserDialogAdgC::activate();
}

// Copies the record into the fields and m_number but never writes to the record, so it can be
// called after any change to bring the display in line.
void DamEvd42DlgC::showCode(const FSCodelistC& code)
{
    m_code.format("%s", code.getCode());
    m_description.format("%s", code.getDescription());
    for (int i = 0; i < ATTRIBUTES; ++i)
    {
        m_names[i].format("%s", code.getAttributeName(i));
        m_values[i].format("%s", code.getAttributeValue(i));
    }
    // Anything outside the valid range is held as "no number" and shown as an empty field; 7 is
    // shown as 07.
    m_number = damEvd42IsNumber(code.getCodeNo()) ? code.getCodeNo() : CodeListManagerC::NO_CODE_NO;
    if (m_number == CodeListManagerC::NO_CODE_NO)
        m_numberText.clear();
    else
        m_numberText.format("%02d", m_number);
}

// Used by prepareNextCode() to find a free text. A lookup that returns false counts as free, and a
// record that does not load is passed over.
bool DamEvd42DlgC::isCodeTaken(const char* text)
{
    // Looked up on the text index (case ignored there), then compared
    // exactly: "t1" and "T1" are two codes.
    const std::string job = FS_CODELIST_JOB;
    std::vector<FSRecordRefT> refs;
    FSReadTransactionC reads;
    if (!FSStorageC::getInstance()->findRowsByTextId(&job, FS_CONTENT_CODELIST, FS_ITEM_CODELIST, text, refs))
        return false;
    for (const FSRecordRefT& ref : refs)
    {
        FSCodelistC code;
        if (code.load(ref) && std::strcmp(code.getCode(), text) == 0)
            return true;
    }
    return false;
}

// Looks for another record with the working record's text and reports a find with a box, so
// callers only have to undo or stop. The new text must already be in the working record when this
// is called.
bool DamEvd42DlgC::codeExists()
{
    FSCodelistC* working = record();
    if (working == nullptr)
        return false;
    bool taken = false;
    {
        FSReadTransactionC reads;
        FSCodelistIteratorC codes;
        if (codes.openWithPattern(working->getCode()))
        {
            const int count = codes.getCount();
            for (int i = 0; i < count && !taken; ++i, codes.next())
            {
                FSRecordRefT ref;
                codes.getCurrentRef(ref);
                FSCodelistC code;
                // The pattern only narrows the search; the exact comparison decides. The key test
                // leaves out the record being edited, which would otherwise clash with itself on
                // every save.
                taken = code.load(ref) && std::strcmp(code.getCode(), working->getCode()) == 0 &&
                        ref.key != working->getRecordRef().key;
            }
        }
    }
    if (taken)
    {
        // Runs after the block above has closed the read transaction, so none stays open while the
        // user reads the box.
        DamCodeListExistsDlgC box;
        box.run();
    }
    return taken;
}

// The counterpart of codeExists() for numbers: no text pattern is used, and every code is compared
// until one with the same number turns up under another key. It too shows its own box and needs
// the number set in the working record first.
bool DamEvd42DlgC::quickCodeExists()
{
    FSCodelistC* working = record();
    // A code without a number collides with none.
    if (working == nullptr || !damEvd42IsNumber(working->getCodeNo()))
        return false;
    bool taken = false;
    {
        FSReadTransactionC reads;
        FSCodelistIteratorC codes;
        if (codes.start(false))
        {
            const int count = codes.getCount();
            for (int i = 0; i < count && !taken; ++i, codes.next())
            {
                FSRecordRefT ref;
                codes.getCurrentRef(ref);
                FSCodelistC code;
                taken = code.load(ref) && code.getCodeNo() == working->getCodeNo() &&
                        ref.key != working->getRecordRef().key;
            }
        }
    }
    if (taken)
    {
        DamQuickCodeExistsDlgC box;
        box.run();
    }
    return taken;
}

// Does nothing when the dialog has no widget of the expected kind; the cast gives null for a
// missing one as well.
void DamEvd42DlgC::focusField(std::int16_t id)
{
    if (auto* tree = dynamic_cast<DialogWdgC*>(getWidget()))
        tree->focusAdgetById(id);
}

void DamEvd42DlgC::onCodeEntered()
{
    // Set before the checks, because they may open a box, and an activation after it would
    // otherwise load the record over the entry.
    m_modified = true;
    char code[FixStringT::MAX_LENGTH + 1] = {};
    damEvd42Narrow(m_code, code);
    if (m_editMode)
    {
        // The record takes the text first, since codeExists() compares the record and not the
        // field. On a clash both return to the text the dialog was opened with: opened with "T1",
        // changed to "T2" and then to a used "T3", it shows "T1" again.
        record()->setCode(code);
        if (codeExists())
        {
            char initial[FixStringT::MAX_LENGTH + 1] = {};
            damEvd42Narrow(m_initialCode, initial);
            m_code.assign(m_initialCode);
            record()->setCode(initial);
            focusField(CODE_FIELD);
        }
        return;
    }
    // A code of that text already stored becomes the one edited (a store
    // then replaces it); else the entries so far take the new text.
    {
        FSReadTransactionC reads;
        m_application->loadCodeByName(code, false);
    }
    // The load may have brought in a stored record, so all fields are filled again and not just
    // the code.
    showCode(*record());
}

void DamEvd42DlgC::onCodeNumberEntered()
{
    m_modified = true;
    char digits[FixStringT::MAX_LENGTH + 1] = {};
    damEvd42Narrow(m_numberText, digits);
    // atoi() gives 0 for an empty field, and 0 is a valid number, shown as 00.
    const std::int32_t entered = std::atoi(digits);
    // A number beyond the range is ignored and the previous one stays.
    if (damEvd42IsNumber(entered))
        m_number = static_cast<std::int16_t>(entered);
    record()->setCodeNo(m_number);
    if (quickCodeExists())
    {
        // Falls back to the number as loaded, not to the last one entered: loaded with 5, changed
        // to 7 and then to a used 9, it returns to 5. The record is put back too, as it already
        // holds the refused number.
        m_number = m_initialNumber;
        record()->setCodeNo(m_number);
        focusField(NUMBER_FIELD);
    }
    // Writes the accepted number back in its fixed form, so an entered 7 becomes 07 and a refused
    // entry disappears from the field.
    if (damEvd42IsNumber(m_number))
        m_numberText.format("%02d", m_number);
    else
        m_numberText.clear();
}

// Replaces the command only when the update succeeded. After a clash or a failed update the
// command stays as it is, the dialog remains open with its entries, and onSoftkey() disposes of
// the command.
void DamEvd42DlgC::saveEditedCode(CommandC*& command)
{
    if (codeExists())
        return;
    if (record()->updateStored(FS_CODELIST_JOB, FS_CONTENT_CODELIST))
    {
        {
            DamDataSavedDlgC box;
            box.run();
        }
        delete command;
        command = replaceBy(new DamEvd41DlgC(*m_application));
        return;
    }
    DamInvalidCodeNameDlgC box;
    box.run();
}

// Puts the next free text after the saved one into the field and the working record. Returns false
// when the text is too long, cannot be incremented or no free one turns up within
// MAX_NEXT_CODE_TRIES; the code field then keeps the saved text.
bool DamEvd42DlgC::prepareNextCode()
{
    // The number is dropped before anything can fail, since it now belongs to the saved code and
    // quickCodeExists() would refuse it for a second one.
    m_number = CodeListManagerC::NO_CODE_NO;
    m_initialNumber = CodeListManagerC::NO_CODE_NO;
    m_numberText.clear();
    char next[FixStringT::MAX_LENGTH + 1] = {};
    damEvd42Narrow(m_code, next);
    if (std::strlen(next) > POINT_ID_MAX_LENGTH)
        return false;
    FSReadTransactionC reads;
    for (int i = 0; i < MAX_NEXT_CODE_TRIES; ++i)
    {
        // Each try increments the previous candidate, so a run of used codes is passed over: after
        // "T1", with "T2" stored, the next one offered is "T3".
        if (!incrementPointId(next, false))
            return false;
        if (!isCodeTaken(next))
        {
            m_code.assignNarrow(next);
            m_application->setCodeText(next);
            record()->setCodeNo(CodeListManagerC::NO_CODE_NO);
            return true;
        }
    }
    return false;
}

void DamEvd42DlgC::store(CommandC*& command)
{
    if (m_code.isEmpty())
    {
        DamInvalidCodeNameDlgC box;
        box.run();
        return;
    }
    if (m_editMode)
    {
        saveEditedCode(command);
        return;
    }
    // A new code list's name and the entry: one transaction (saveCode).
    const bool newList = !damEvd42HasCodeList();
    // Whether the list is new had to be asked before this call, because the save itself adds the
    // first record. On failure the method returns with m_modified untouched, so the entries stay
    // and leaving still asks.
    if (!m_application->saveCode(newList ? NEW_CODE_LIST_NAME : nullptr))
        return;
    if (newList)
        if (ExchangeFormatsIC* formats = ExchangeFormatsIC::instance())
            formats->setActiveCodeListNo(NEW_CODE_LIST_NO);
    // The entry may have ended on another page; the first one is selected before the focus goes to
    // the code field.
    if (auto* tree = dynamic_cast<DialogWdgC*>(getWidget()))
        tree->selectPage(0);
    focusField(CODE_FIELD);
    {
        DamDataSavedDlgC box;
        box.run();
    }
    if (prepareNextCode())
        m_application->setCodeExists(0);
    // Cleared last: until the box has closed and the next code is set, the flag keeps activate()
    // from loading a record over the fields.
    m_modified = false;
}

CommandC* DamEvd42DlgC::replaceBy(DialogAdgC* dialog)
{
    CommandC* command = nullptr;
    m_application->replaceByProvided(dialog, 0, command);
    return command;
}

// Any answer but 1 returns with the command untouched, and the dialog stays open. Otherwise the
// old command is deleted here and replaced by the way to the main menu or to the list.
void DamEvd42DlgC::leave(CommandC*& command, bool toMainMenu)
{
    if (m_modified)
    {
        SureToTermIgnoreChangesDlgC box;
        if (box.run() != 1)
            return;
    }
    delete command;
    if (toMainMenu)
    {
        auto* main = new ApplCmdC();
        main->setOperation(nullptr, APPL_OP_RETURN_TO_MAIN);
        command = main;
        return;
    }
    command = replaceBy(new DamEvd41DlgC(*m_application));
}

void DamEvd42DlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (!damHandleKeyFirst(*this, event, command, [this](std::int32_t key, CommandC*& slot) { onKey(key, slot); }))
        UserDialogAdgC::handleEvent(event, command);
}

void DamEvd42DlgC::onKey(std::int32_t key, CommandC*& command)
{
    // Only the escape key is handled, and only while no command is waiting in the slot.
    if (command != nullptr || key != KEY_ESC || m_application == nullptr)
        return;
    if (!m_modified)
    {
        command = replaceBy(new DamEvd41DlgC(*m_application));
        return;
    }
    // Answer 1 lets the key on to the data manager, which goes to its menu.
    SureToTermIgnoreChangesDlgC box;
    if (box.run() != 1)
    {
        // Filling the slot uses the key up, so it goes no further and the dialog stays with its
        // entries.
        command = new NopCmdC();
        command->setTarget(this);
    }
}

// Commands of the user kind end here and do not reach the base class.
void DamEvd42DlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
    {
        onCommand(command);
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

void DamEvd42DlgC::onCommand(CommandC*& command)
{
    if (m_application != nullptr)
    {
        const EventHandlerC* target = command->getTarget();
        char text[FixStringT::MAX_LENGTH + 1] = {};
        // Softkeys return early because onSoftkey() leaves its own result in the command, which
        // the lines at the end would replace.
        if (target == m_softkeys)
        {
            onSoftkey(command);
            return;
        }
        if (target == m_codeField)
        {
            onCodeEntered();
        }
        else if (target == m_descriptionField)
        {
            // Description and attribute values have no uniqueness to check, so they go straight
            // into the working record.
            damEvd42Narrow(m_description, text);
            record()->setDescription(text);
            m_modified = true;
        }
        else if (target == m_numberField)
        {
            onCodeNumberEntered();
        }
        else
        {
            for (int i = 0; i < ATTRIBUTES; ++i)
                if (target == m_valueFields[i])
                {
                    damEvd42Narrow(m_values[i], text);
                    record()->setAttributeValue(i, text);
                    m_modified = true;
                }
        }
    }
    // The target was only compared, never used after this point, so the command can be deleted now
    // that the entry is taken over.
    delete command;
    command = new NopCmdC();
}

// store() and leave() get the command by reference and replace it only when the dialog is to be
// left; every other outcome is cleared up after the switch.
void DamEvd42DlgC::onSoftkey(CommandC*& command)
{
    switch (m_softkeys->getPressedSoftkey())
    {
    case SOFTKEY_STORE:
        store(command);
        break;
    case SOFTKEY_BACK:
        leave(command, false);
        break;
    case SOFTKEY_EXIT:
        leave(command, true);
        break;
    case SOFTKEY_NEXT_PAGE:
    case SOFTKEY_PREVIOUS_PAGE:
        // Without a dialog widget there are no pages to turn, and the key has no effect.
        if (auto* tree = dynamic_cast<DialogWdgC*>(getWidget()))
        {
            if (m_softkeys->getPressedSoftkey() == SOFTKEY_NEXT_PAGE)
                tree->nextPage();
            else
                tree->previousPage();
        }
        break;
    case SOFTKEY_CLEAR_NUMBER:
        if (m_editMode)
        {
            // The number is removed from the working record only; it reaches the storage with the
            // next save. showCode() then empties the field and m_number to match.
            record()->setCodeNo(CodeListManagerC::NO_CODE_NO);
            showCode(*record());
        }
        break;
    default:
        break;
    }
    // Whatever is still the softkey's own command was not taken up.
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
    {
        delete command;
        command = new NopCmdC();
    }
}

bool DamEvd42DlgC::isUsable() const
{
    bool usable = UserDialogAdgC::isUsable() && m_codeField->isUsable() && m_descriptionField->isUsable() &&
                  m_numberField->isUsable() && m_softkeys->isUsable();
    // The loop ends at the first attribute with an unusable name or value field.
    for (int i = 0; i < ATTRIBUTES && usable; ++i)
        usable = m_nameFields[i]->isUsable() && m_valueFields[i]->isUsable();
    return usable;
}
