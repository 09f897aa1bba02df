/*
 * Browses the stored codes that match a filter, one at a time, and leads on to creating, editing
 * or deleting them. An activation and a changed filter take the same path: openMatches() opens the
 * iterator and sets the count, showFirstShowable() moves on to a record that loads, and
 * updateSoftkeys() derives the key states from the count. The iterator's position alone says which
 * code is on display; edit and delete fetch the record from it again rather than trusting the
 * shown texts. User commands end in onCommand(), which replaces each one by a command for the next
 * dialog or by one that does nothing.
 */
#include "app/data/manager/DamEvd41DlgC.h"

#include <cstring>

#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamKeyFirst.h"
#include "app/data/manager/DamDelDataDlgC.h"
#include "app/data/manager/DamEvd42DlgC.h"
#include "app/data/manager/DamNoDataMatchDlgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillIC.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/DamDataDeletedDlgC.h"
#include "app/services/DamNoDataFoundDlgC.h"
#include "app/services/MeasurementWrappers.h"
#include "app/storage/FSCodelistC.h"
#include "app/storage/FSReadTransactionC.h"
#include "app/storage/FSThematicCodingValueC.h"

namespace
{
const std::int32_t DAMEVD41_ENABLED = 0;
const std::int32_t DAMEVD41_DISABLED = 2;
// Digits only.
const std::uint32_t DAMEVD41_NUMBER_OPTIONS = 0x5FF;

// The buffer is taken by reference so that sizeof gives its full length. A text that cannot be
// converted comes out empty, not half written.
void damEvd41Narrow(const FixStringT& text, char (&out)[FixStringT::MAX_LENGTH + 1])
{
    if (!text.toNarrow(out, sizeof(out)))
        out[0] = '\0';
}
} // namespace

// The cast leaves m_application null for any other kind of application, which activate() and
// onCommand() check before they use it. The filter field and the four softkeys share m_command, so
// the handlers tell them apart by the command's target. The fields are given pointers to the text
// members and must not outlive them.
DamEvd41DlgC::DamEvd41DlgC(ApplicationC& application)
    : UserDialogAdgC(DIALOG_ID), m_application(dynamic_cast<DamApplC*>(&application)), m_filter(), m_code(),
      m_description(), m_names(), m_values(), m_number(), m_command(CMD_KIND_USER, 0), m_filterField(nullptr),
      m_codeField(new SelectionListAdgC(CODE_FIELD)), m_descriptionField(nullptr), m_nameFields(), m_valueFields(),
      m_numberField(nullptr), m_softkeys(new SoftkeysAdgC(SOFTKEYS)), m_codes(), m_count(0)
{
    m_filter.assignNarrow("*");
    m_filterField = new StringAdgC(FILTER_FIELD, &m_filter, &m_command);
    m_codeField->addItemText(&m_code, nullptr);
    m_descriptionField = new StringAdgC(DESCRIPTION_FIELD, &m_description, nullptr);
    for (int i = 0; i < ATTRIBUTES; ++i)
    {
        m_nameFields[i] = new StringAdgC(static_cast<std::int16_t>(FIRST_NAME_FIELD + i), &m_names[i], nullptr);
        m_nameFields[i]->setAlignment(StringAdgC::ALIGN_LEFT);
        m_valueFields[i] = new StringAdgC(static_cast<std::int16_t>(FIRST_VALUE_FIELD + i), &m_values[i], nullptr);
    }
    m_numberField = new StringAdgC(NUMBER_FIELD, &m_number, nullptr);
    m_numberField->addOptions(DAMEVD41_NUMBER_OPTIONS);
    m_softkeys->addSoftkey(SOFTKEY_NEW, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_EDIT, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_DELETE, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_EXIT, &m_command);
    // Stepping past either end goes on at the other one; the loop in onKey() relies on this to
    // reach every match from any position.
    m_codes.setWrapAround(true);
}

DamEvd41DlgC::~DamEvd41DlgC()
{
    // Hiding comes first, while the fields and softkeys still exist.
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
    delete m_filterField;
}

// Gives -1 for an id the softkeys do not have, which is neither of the two states set here.
std::int32_t DamEvd41DlgC::getSoftkeyState(std::int16_t id) const
{
    const SoftkeysAdgC::EntryT* entry = m_softkeys->findEntry(id);
    return entry != nullptr ? entry->state : -1;
}

void DamEvd41DlgC::activate()
{
    if (m_application != nullptr)
    {
        openMatches();
        showFirstShowable();
        updateSoftkeys();
    }
    UserDialogAdgC::activate();
}

void DamEvd41DlgC::openMatches()
{
    // The filter reaches the storage only as the iterator's bound pattern
    // (case ignored, "*" any run of characters, the first 16 characters).
    char pattern[FixStringT::MAX_LENGTH + 1] = {};
    damEvd41Narrow(m_filter, pattern);
    m_codes.invalidate();
    m_count = m_codes.openWithPattern(pattern) ? m_codes.getCount() : 0;
    // A negative count is treated as no match, because updateSoftkeys() tests for exactly 0 and
    // would otherwise enable edit and delete.
    if (m_count < 0)
        m_count = 0;
}

// Tries each match at most once and stops at the first that loads, so a record that is counted but
// cannot be read is passed over. One read transaction spans the whole search.
void DamEvd41DlgC::showFirstShowable()
{
    FSReadTransactionC reads;
    bool shown = false;
    for (int i = 0; i < m_count && !shown; ++i)
    {
        shown = showCurrentCode();
        if (!shown)
            m_codes.next();
    }
    // With no matches the loop above never runs, and this call is what puts the empty state into
    // the fields.
    if (!shown)
        showCurrentCode();
}

void DamEvd41DlgC::updateSoftkeys()
{
    // With 199 matches a new code is still offered, with 200 it is not.
    m_softkeys->setSoftkeyState(SOFTKEY_NEW, m_count >= MAX_CODES ? DAMEVD41_DISABLED : DAMEVD41_ENABLED);
    const std::int32_t withCodes = m_count == 0 ? DAMEVD41_DISABLED : DAMEVD41_ENABLED;
    m_softkeys->setSoftkeyState(SOFTKEY_EDIT, withCodes);
    m_softkeys->setSoftkeyState(SOFTKEY_DELETE, withCodes);
}

bool DamEvd41DlgC::showCurrentCode()
{
    FSCodelistC code;
    FSRecordRefT ref;
    // Without matches, or at position 0, the reference stays invalid and the code below falls
    // through to the empty state.
    if (m_count > 0 && m_codes.getPosition() != 0)
        m_codes.getCurrentRef(ref);
    if (ref.isValid() && code.load(ref))
    {
        // The stored text is passed as an argument, not as the format, so a percent sign in it is
        // shown as it stands.
        m_code.format("%s", code.getCode());
        m_description.format("%s", code.getDescription());
        for (int i = 0; i < ATTRIBUTES; ++i)
        {
            m_names[i].format("%s", code.getAttributeName(i));
            m_values[i].format("%s", code.getAttributeValue(i));
        }
        const std::int16_t number = code.getCodeNo();
        // A number within the range gets at least two digits, so 7 shows as 07; one outside it
        // leaves the field empty.
        if (number >= 0 && number <= CodeListManagerC::MAX_CODE_NO)
            m_number.format("%02d", number);
        else
            m_number.clear();
        return true;
    }
    m_code.clear();
    m_description.clear();
    m_number.clear();
    for (int i = 0; i < ATTRIBUTES; ++i)
    {
        m_names[i].format("Info %d", i + 1);
        m_values[i].clear();
    }
    return false;
}

// The key handler gets the first chance at the event; the base class sees it only when the helper
// reports it as not handled.
void DamEvd41DlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (!damHandleKeyFirst(*this, event, command, [this](std::int32_t key, CommandC*& slot) { onKey(key, slot); }))
        UserDialogAdgC::handleEvent(event, command);
}

void DamEvd41DlgC::onKey(std::int32_t key, CommandC*& command)
{
    // Only an arrow whose command is already aimed at the code field is taken; every other key
    // keeps its command unchanged.
    if ((key != KEY_LEFT && key != KEY_RIGHT) || command == nullptr || command->getTarget() != m_codeField)
        return;
    if (m_count > 1)
    {
        FSReadTransactionC reads;
        // Steps over matches that do not load: with A, B and C, where B cannot be read, Right on A
        // shows C. After m_count steps the iterator is back where it began, so the loop ends even
        // when nothing loads.
        for (int i = 0; i < m_count; ++i)
        {
            key == KEY_LEFT ? m_codes.previous() : m_codes.next();
            if (showCurrentCode())
                break;
        }
    }
    // The arrow is used up even with one match or none, when there is nothing to step to.
    delete command;
    command = new NopCmdC();
}

void DamEvd41DlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
    {
        onCommand(command);
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

// Must not be called without an application. The dialog is handed over and not deleted here; the
// caller gets the command that brings it up.
CommandC* DamEvd41DlgC::replaceBy(DialogAdgC* dialog)
{
    CommandC* command = nullptr;
    m_application->replaceByProvided(dialog, 0, command);
    return command;
}

void DamEvd41DlgC::onCommand(CommandC*& command)
{
    if (m_application == nullptr)
    {
        delete command;
        command = new NopCmdC();
        return;
    }
    // onSoftkey() puts its own result into the command, so this branch has to return before the
    // lines at the end overwrite it.
    if (command->getTarget() == m_softkeys)
    {
        onSoftkey(command);
        return;
    }
    if (command->getTarget() == m_filterField)
    {
        openMatches();
        if (m_count == 0)
        {
            {
                // The inner block ends the box before the filter is put back to "*" and the
                // matches are opened again, so a filter without a hit falls back to the whole
                // list.
                DamNoDataMatchDlgC box;
                box.run();
            }
            m_filter.assignNarrow("*");
            openMatches();
        }
        showFirstShowable();
        updateSoftkeys();
    }
    delete command;
    command = new NopCmdC();
}

// The cases only fill next; the pressed command is deleted once, at the end. A case that leaves
// next null, such as delete, keeps the dialog open.
void DamEvd41DlgC::onSoftkey(CommandC*& command)
{
    CommandC* next = nullptr;
    switch (m_softkeys->getPressedSoftkey())
    {
    case SOFTKEY_NEW:
        countProgramUse(USE_FUNCTION);
        next = replaceBy(new DamEvd42DlgC(*m_application));
        break;
    case SOFTKEY_EDIT:
    {
        countProgramUse(USE_FUNCTION);
        FSRecordRefT ref;
        if (m_count > 0)
            m_codes.getCurrentRef(ref);
        FSCodelistC code;
        // The record is loaded only to make sure that it can still be read and to get its text.
        // The editor receives that text and loads the record by it in its own activation.
        if (ref.isValid() && code.load(ref))
        {
            FixStringT text;
            text.format("%s", code.getCode());
            next = replaceBy(new DamEvd42DlgC(*m_application, text));
        }
        else
        {
            DamNoDataFoundDlgC box;
            box.run();
        }
        break;
    }
    case SOFTKEY_DELETE:
        countProgramUse(USE_FUNCTION);
        deleteShown();
        break;
    case SOFTKEY_EXIT:
    {
        auto* main = new ApplCmdC();
        main->setOperation(nullptr, APPL_OP_RETURN_TO_MAIN);
        next = main;
        break;
    }
    default:
        break;
    }
    delete command;
    command = next != nullptr ? next : new NopCmdC();
}

// Deletes only on answer 1; any other answer leaves the record alone. Nothing is refreshed here,
// since the activation after the closing box reads the matches again.
void DamEvd41DlgC::deleteShown()
{
    FSRecordRefT ref;
    if (m_count > 0)
        m_codes.getCurrentRef(ref);
    FSCodelistC code;
    if (!ref.isValid() || !code.load(ref))
    {
        DamNoDataFoundDlgC box;
        box.run();
        return;
    }
    {
        DamDelDataDlgC question;
        if (question.run() != 1)
            return;
    }
    code.deleteStored();
    // The coding service must not go on with a code that is gone: its
    // current code becomes the empty default one.
    CodeListManagerC* coding = CodeListManagerC::instance();
    FSThematicCodingValueC current;
    coding->writeCodeRecord(&current);
    // The comparison needs the code object to keep its text after its record is deleted. It is
    // exact, so deleting "T1" leaves a current code "t1" in place.
    if (std::strcmp(current.getCode(), code.getCode()) == 0)
    {
        FSCodelistC empty;
        initDefaultCodeRecord(empty);
        coding->setCurrentCode(empty);
        coding->storeToSysText();
    }
    DamDataDeletedDlgC box;
    box.run();
}

bool DamEvd41DlgC::isUsable() const
{
    bool usable = UserDialogAdgC::isUsable() && m_filterField->isUsable() && m_codeField->isUsable() &&
                  m_descriptionField->isUsable() && m_numberField->isUsable() && m_softkeys->isUsable();
    // Stops at the first attribute whose name or value field is not usable.
    for (int i = 0; i < ATTRIBUTES && usable; ++i)
        usable = m_nameFields[i]->isUsable() && m_valueFields[i]->isUsable();
    return usable;
}
