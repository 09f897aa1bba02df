/*
 * Ties a measuring dialog's code fields to the shared code list manager. The adgets edit the
 * strings in m_strings; a key event passes the focused field, then handleCodeEvent, then
 * filterCommand, and a user command ends in handleCodeCommand, which writes the typed text into
 * the manager. updateCodeDisplay carries the manager's state back into the strings, so a change to
 * the manager shows once it has run. A selection dialog finishes a search by itself, while the
 * other dialogs replace the command with one that starts CodingApplC. Commands travel as a pointer
 * by reference: whoever replaces one deletes the old one first.
 */
#include "app/services/LiteCodingDlgC.h"

#include <cstdlib>
#include <cstring>

#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/EventQueueIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/graphics/TessmarkQuickCodeStateC.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/CodelistIteratorC.h"
#include "app/services/CodingApplC.h"
#include "app/services/CseNoCodelistMsgBoxC.h"
#include "app/services/CseQCActiveMsgBoxC.h"
#include "app/services/CseQCInActiveMsgBoxC.h"
#include "app/services/CseUnservedMandatoryMsgBoxC.h"
#include "app/services/DataManagerBoxesIC.h"
#include "app/services/QuickCodeInputC.h"
#include "app/storage/FSRecordRefT.h"

namespace
{
// Indexes into m_strings, which has eight entries; getString hands the same numbers to derived
// dialogs, so the order must stay.
enum LiteCodingStringT
{
    LITECODING_SEARCH = 0,
    LITECODING_FILTER = 1,
    LITECODING_CODE_LINE = 2,
    LITECODING_POSITION = 3,
    LITECODING_FREE_CODE = 4,
    LITECODING_DESCRIPTION = 5,
    LITECODING_CODE_NO = 6,
    LITECODING_LABEL = 7,
};
const char* const LITECODING_NO_CODE_TEXT = "------";
// Option of the description and value fields.
const std::uint32_t LITECODING_FIELD_OPTION = 1;

// Copies character by character, so the length is kept: 0x41 stays 'A', while 0x20AC does not fit
// in eight bits and becomes '?'. Stopping at MAX_LENGTH leaves room for the terminator.
void liteCodingNarrow(const FixStringT& text, char (&out)[FixStringT::MAX_LENGTH + 1])
{
    std::size_t n = 0;
    for (; n < text.length() && n < FixStringT::MAX_LENGTH; ++n)
    {
        const char16_t c = text.data()[n];
        out[n] = c <= 0xFF ? static_cast<char>(c) : '?';
    }
    out[n] = '\0';
}

// The precision pads to two digits, so 7 becomes "07" and 12 stays "12"; a missing number gives an
// empty field instead of a figure.
void liteCodingCodeNumberText(std::int16_t number, FixStringT& text)
{
    if (number == CodeListManagerC::NO_CODE_NO)
        text.clear();
    else
        text.format("%.2d", static_cast<int>(number));
}

TessmarkQuickCodeStateC* liteCodingQuickState()
{
    return TessmarkQuickCodeStateC::getInstance();
}
} // namespace

// Both commands carry the dialog id as their value, and handleCodeCommand drops user commands with
// another value. The adget ids come from baseId instead: with base 100 the search field is 102 and
// the softkey bar 111.
LiteCodingDlgC::LiteCodingDlgC(std::int16_t dialogId, std::int16_t baseId, bool selectionDialog)
    : UserDialogAdgC(dialogId), m_selectionDialog(selectionDialog ? 1 : 0), m_manager(CodeListManagerC::instance()),
      m_softkeyCommand(CMD_KIND_USER, static_cast<std::uint16_t>(dialogId)),
      m_fieldCommand(CMD_KIND_USER, static_cast<std::uint16_t>(dialogId)), m_baseId(baseId), m_answer(0),
      m_quickCode(nullptr), m_quickCodeActive(0)
{
    const auto id = [baseId](std::int16_t offset) { return static_cast<std::int16_t>(baseId + offset); };
    m_softkeys = new SoftkeysAdgC(id(SOFTKEY_BAR));
    m_searchField = new StringAdgC(id(SEARCH_FIELD), &m_strings[LITECODING_SEARCH], &m_fieldCommand);
    m_filterField = new StringAdgC(id(FILTER_FIELD), &m_strings[LITECODING_FILTER], &m_fieldCommand);
    m_codeLine = new SelectionListAdgC(id(CODE_LINE));
    // No command here nor for the label: handleCodeCommand has no branch for either field.
    m_positionField = new StringAdgC(id(POSITION_FIELD), &m_strings[LITECODING_POSITION], nullptr);
    m_freeCodeField = new StringAdgC(id(FREE_CODE_FIELD), &m_strings[LITECODING_FREE_CODE], &m_fieldCommand);
    m_descriptionField = new StringAdgC(id(DESCRIPTION_FIELD), &m_strings[LITECODING_DESCRIPTION], &m_fieldCommand);
    m_descriptionField->addOptions(LITECODING_FIELD_OPTION);
    m_codeNoField = new StringAdgC(id(CODE_NO_FIELD), &m_strings[LITECODING_CODE_NO], &m_fieldCommand);
    m_labelField = new StringAdgC(id(LABEL_FIELD), &m_strings[LITECODING_LABEL], nullptr);
    m_labelField->setAlignment(StringAdgC::ALIGN_LEFT);
    m_labelField->setStateFlag(true);
    m_softkeys->addSoftkey(id(CODE_SOFTKEY), &m_softkeyCommand);
    m_codeLine->addItemText(&m_strings[LITECODING_CODE_LINE], &m_fieldCommand);
    m_codeLine->setSelectionAndInitial(0);
    m_strings[LITECODING_LABEL].loadText(LABEL_NO_CODE);
    liteCodingCodeNumberText(m_manager->getCodeNo(), m_strings[LITECODING_CODE_NO]);
    // The quick-code state is shared between dialogs, so it is switched off to agree with
    // m_quickCodeActive, which starts at 0.
    liteCodingQuickState()->setQuickCodeOn(false);
    // A record request left over from earlier would make the first refreshCodeFields push a
    // trigger key.
    if (!selectionDialog)
        QuickCodeInputC::setRecordRequest(false);
}

LiteCodingDlgC::~LiteCodingDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    // Null after close, which delete accepts. The strings and commands the adgets were given are
    // members, so they outlive these deletes.
    delete m_quickCode;
    delete m_labelField;
    delete m_codeNoField;
    delete m_descriptionField;
    delete m_freeCodeField;
    delete m_positionField;
    delete m_codeLine;
    delete m_filterField;
    delete m_searchField;
    delete m_softkeys;
}

// An offset without a string field of its own, such as CODE_LINE or SOFTKEY_BAR, falls to the
// free-code field; the caller gets no sign of it.
StringAdgC& LiteCodingDlgC::getField(std::int16_t offset) const
{
    switch (offset)
    {
    case SEARCH_FIELD:
        return *m_searchField;
    case FILTER_FIELD:
        return *m_filterField;
    case POSITION_FIELD:
        return *m_positionField;
    case DESCRIPTION_FIELD:
        return *m_descriptionField;
    case CODE_NO_FIELD:
        return *m_codeNoField;
    case LABEL_FIELD:
        return *m_labelField;
    default:
        return *m_freeCodeField;
    }
}

void LiteCodingDlgC::onEvent(EventC* event, CommandC*& command)
{
    // Events other than keys take the base class's whole path and skip the code handling below.
    if (KeyEvtC::fromEvent(event) == nullptr)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    handleCodeEvent(event, command);
    // handleCodeCommand tells the fields apart by the target, so a target set by the field is kept
    // and only a missing one is filled in.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    // A virtual call: it reaches onCommand here, or the override of a derived dialog.
    filterCommand(command);
}

void LiteCodingDlgC::onCommand(CommandC*& command)
{
    // User commands end here even when handleCodeCommand ignores them; the base filter gets the
    // other kinds and null.
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
        handleCodeCommand(command);
    else
        UserDialogAdgC::filterCommand(command);
}

bool LiteCodingDlgC::isValid() const
{
    // The base call is qualified because isUsable is overridden to call isValid; a plain call
    // would recurse without end. The same holds for activate in refresh and deactivate in close.
    return UserDialogAdgC::isUsable() && getKind() == DialogAdgC::KIND;
}

void LiteCodingDlgC::refresh()
{
    refreshCodeFields();
    UserDialogAdgC::activate();
}

void LiteCodingDlgC::close()
{
    // A first digit does not survive leaving the dialog.
    delete m_quickCode;
    m_quickCode = nullptr;
    UserDialogAdgC::deactivate();
}

void LiteCodingDlgC::handleCodeEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
        return;
    // The quick code gets the key before the code line is looked at, whichever field has the
    // focus.
    if (m_quickCodeActive != 0 && m_quickCode != nullptr)
        m_quickCode->onKey(event, command, nullptr, m_manager->getAppId());
    // Stepping needs a command from the code line, which means that this field answered the key.
    if (command == nullptr || command->getTarget() != m_codeLine)
        return;
    const std::int32_t code = key->getKeyCode();
    if (code != KEY_LEFT && code != KEY_RIGHT)
        return;
    // KEY_LEFT passes true and KEY_RIGHT false. A result of 0 means no step was made, and the
    // field's command then goes on unchanged.
    if (m_manager->stepCode(code == KEY_LEFT) == 0)
        return;
    updateCodeDisplay();
    // Left in place, the code line's command would reach handleCodeCommand, where a mandatory
    // attribute would start the attribute entry on a mere step.
    delete command;
    command = new NopCmdC(0);
    m_manager->setChanged(m_manager->hasCode());
}

// Sorts by the adget the command came from. The branches that change the code hand the new state
// to the manager and redraw, or leave both to searchCode.
void LiteCodingDlgC::handleCodeCommand(CommandC*& command)
{
    if (command == nullptr || command->getValue() != static_cast<std::uint16_t>(getId()))
        return;
    EventHandlerC* from = command->getTarget();
    char text[FixStringT::MAX_LENGTH + 1] = {};
    if (from == m_codeLine)
    {
        if (m_selectionDialog == 0 && m_manager->hasMandatoryAttribute())
            startAttributeEntry(command, CodingApplC::MODE_ATTRIBUTES);
    }
    else if (from == m_searchField || from == m_filterField)
    {
        searchCode(command);
    }
    else if (from == m_softkeys)
    {
        // The code softkey sits at the base id + 1, whatever the dialog id.
        if (m_softkeys->getPressedSoftkey() == m_baseId + CODE_SOFTKEY)
            searchCode(command);
    }
    else if (from == m_freeCodeField)
    {
        // The text must be saved before reset, which empties the field.
        liteCodingNarrow(m_strings[LITECODING_FREE_CODE], text);
        m_manager->reset();
        // A star makes the text a search pattern: "A*" goes to searchCode, while "A12" or an empty
        // field is stored as the free code with the filter and the list cursor reset.
        if (text[0] == '\0' || std::strchr(text, '*') == nullptr)
        {
            m_manager->setFilterText("");
            resetCodelistCursor();
            m_manager->setFreeCode(text, true);
            updateCodeDisplay();
        }
        else
        {
            // reset emptied the field's text; the pattern searches.
            m_strings[LITECODING_FREE_CODE].assignNarrow(text);
            m_manager->setChanged(true);
            m_manager->setFreeCodeCleared(false);
            searchCode(command);
        }
    }
    else if (from == m_descriptionField)
    {
        m_manager->setChanged(true);
        liteCodingNarrow(m_strings[LITECODING_DESCRIPTION], text);
        m_manager->setDescription(text);
    }
    else if (from == m_codeNoField)
    {
        m_manager->setChanged(true);
        liteCodingNarrow(m_strings[LITECODING_CODE_NO], text);
        std::int32_t number = CodeListManagerC::NO_CODE_NO;
        bool digits = text[0] != '\0';
        for (const char* c = text; *c != '\0'; ++c)
            digits = digits && *c >= '0' && *c <= '9';
        // The length limit keeps atoi within range. "7" gives 7, "12a" fails the digit test and is
        // refused with a beep, and an empty field removes the number without one.
        if (digits && std::strlen(text) <= 3)
            number = std::atoi(text);
        if (text[0] != '\0' && (!digits || number < 0 || number > CodeListManagerC::MAX_CODE_NO))
        {
            devBeepAlarm();
            number = CodeListManagerC::NO_CODE_NO;
        }
        // isCodeNoUsed takes no argument and asks about the number the manager holds, so the
        // number is set first and taken back when it is already in use.
        m_manager->setCodeNo(static_cast<std::int16_t>(number));
        if (m_manager->isCodeNoUsed())
        {
            m_manager->setCodeNo(CodeListManagerC::NO_CODE_NO);
            showDataManagerBox(DataManagerBoxesIC::BOX_QUICK_CODE_EXISTS);
        }
        // Rewrites the field from the manager: a refused number disappears and a typed "7" turns
        // into "07".
        updateCodeDisplay();
    }
}

// Returns the manager's count for the filter. On 0 the box has already run by the time the caller
// gets the answer, so callers need no warning of their own.
int LiteCodingDlgC::setFilterOrWarn(const FixStringT& text)
{
    char narrow[FixStringT::MAX_LENGTH + 1] = {};
    liteCodingNarrow(text, narrow);
    const int count = m_manager->setFilter(narrow, true);
    if (count == 0)
    {
        CseNoCodelistMsgBoxC box;
        box.run();
    }
    return count;
}

// Takes its text from the field the command names; the softkey, the free-code field and a null
// command all use the free-code text. On return the command has been deleted and is null in a
// selection dialog, or the start of the coding application in the others.
void LiteCodingDlgC::searchCode(CommandC*& command)
{
    m_manager->setChanged(true);
    m_manager->setPendingFilter(false);
    EventHandlerC* from = command != nullptr ? command->getTarget() : nullptr;
    const FixStringT* text = &m_strings[LITECODING_FREE_CODE];
    if (from == m_filterField)
        text = &m_strings[LITECODING_FILTER];
    else if (from == m_searchField)
        text = &m_strings[LITECODING_SEARCH];
    const FixStringT typed = *text;
    const int count = setFilterOrWarn(typed);
    // Remembers the record the filtered search stopped at, because the softkey case below drops
    // the filter and must find its way back to it.
    FSRecordRefT found;
    if (CodelistIteratorC* cursor = CodelistIteratorC::getInstance())
        cursor->getCurrentRef(found);
    updateCodeDisplay();
    const bool hasStar = std::strchr(m_manager->getFilter(), '*') != nullptr;
    if (m_selectionDialog != 0)
    {
        // Only text without a star can become a free code, and only when the search left no code
        // at all.
        if (count == 0 && !m_manager->hasCode() && !hasStar)
        {
            // The typed text stays as a free code; the cursor holds it.
            m_manager->setPendingFilter(true);
            m_manager->setFreeCode(m_manager->getFilter(), true);
            if (CodelistIteratorC* cursor = CodelistIteratorC::getInstance())
                cursor->setLocked(true);
            updateCodeDisplay();
        }
        // The search is the whole job in a selection dialog, so nothing is passed on.
        delete command;
        command = nullptr;
        return;
    }
    // From the softkey the full list comes back with the found code still current: first the
    // filter is emptied, then the cursor is placed on the remembered record.
    if (count > 0 && from == m_softkeys)
    {
        m_manager->setFilterText("");
        FixStringT none;
        setFilterOrWarn(none);
        m_manager->positionAt(found, true);
    }
    else if (count == 0 && hasStar)
    {
        // A pattern that matched nothing is not kept as the filter for the coding application.
        m_manager->setFilterText("");
    }
    startAttributeEntry(command, CodingApplC::MODE_SELECT);
}

void LiteCodingDlgC::refreshCodeFields()
{
    updateCodeDisplay();
    // close deletes the input, so each activation after it needs a new one; a refresh in between
    // keeps the existing one and its first digit.
    if (m_quickCode == nullptr)
        m_quickCode = new QuickCodeInputC();
    // Turns a pending request into one trigger key event. The request is cleared even without a
    // queue, so a later refresh does not trigger again.
    if (m_selectionDialog == 0 && QuickCodeInputC::isRecordRequested())
    {
        if (EventQueueIC* queue = EventQueueIC::instance())
            queue->push(new KeyEvtC(KEY_TRIGGER_1, KEY_NO_CHAR));
        QuickCodeInputC::setRecordRequest(false);
    }
    // The constructor of another coding dialog switches the shared state off, so this dialog's own
    // setting is put back.
    applyQuickCodeState();
}

// The old command may be null. The caller's pointer then holds the start command, so the old one
// must not be used afterwards.
void LiteCodingDlgC::startAttributeEntry(CommandC*& command, std::int32_t mode)
{
    delete command;
    auto* start = new ApplCmdC(0);
    start->setOperation(new CodingApplC(mode), APPL_OP_START);
    command = start;
}

void LiteCodingDlgC::updateCodeDisplay()
{
    m_strings[LITECODING_FILTER].assignNarrow(m_manager->getFilter());
    m_strings[LITECODING_SEARCH].assignNarrow(m_manager->getCode());
    m_strings[LITECODING_FREE_CODE].assignNarrow(m_manager->getCode());
    m_strings[LITECODING_DESCRIPTION].assignNarrow(m_manager->getDescription());
    liteCodingCodeNumberText(m_manager->getCodeNo(), m_strings[LITECODING_CODE_NO]);
    int position = 0;
    int count = 0;
    m_manager->getListPosition(position, count);
    m_strings[LITECODING_POSITION].format("%d/%d", position, count);
    // The code is shown when it has a place in the list, when it is a free code that was not
    // cleared, or while the quick code is on. Position 3 of 12 shows "3/12" and the code; position
    // 0 with no code and the quick code off shows the dashes.
    if (position > 0 || (m_manager->hasCode() && !m_manager->isFreeCodeCleared()) || m_quickCodeActive != 0)
    {
        m_strings[LITECODING_CODE_LINE].assignNarrow(m_manager->getCode());
        m_strings[LITECODING_LABEL].loadText(LABEL_CODE);
    }
    else
    {
        m_strings[LITECODING_CODE_LINE].assignNarrow(LITECODING_NO_CODE_TEXT);
        m_strings[LITECODING_LABEL].loadText(LABEL_NO_CODE);
    }
}

void LiteCodingDlgC::setCodeFieldsState(std::int32_t state)
{
    m_codeLine->setEditState(this, state);
    m_descriptionField->setEditState(this, state);
}

// The key is used up by the NopCmdC, and the new state is applied before the box reports it.
void LiteCodingDlgC::toggleQuickCode(CommandC*& command)
{
    delete command;
    command = new NopCmdC(0);
    m_quickCodeActive = m_quickCodeActive != 0 ? 0 : 1;
    applyQuickCodeState();
    showQuickCodeState(true);
}

// With show false the free-code field's second flag keeps its old value; only the mode and the
// shared state change.
void LiteCodingDlgC::setQuickCodeActive(bool on, bool show)
{
    m_quickCodeActive = on ? 1 : 0;
    applyQuickCodeState();
    if (show)
        showQuickCodeState(false);
}

void LiteCodingDlgC::showQuickCodeState(bool withBox)
{
    m_freeCodeField->setSecondFlag(m_quickCodeActive != 0);
    if (!withBox)
        return;
    if (m_quickCodeActive != 0)
    {
        CseQCActiveMsgBoxC box;
        box.run();
    }
    else
    {
        CseQCInActiveMsgBoxC box;
        box.run();
    }
}

void LiteCodingDlgC::applyQuickCodeState() const
{
    liteCodingQuickState()->setQuickCodeOn(m_quickCodeActive != 0);
}

void LiteCodingDlgC::storeCodeToSysText()
{
    m_manager->storeToSysText();
}

void LiteCodingDlgC::loadCodeFromSysText()
{
    m_manager->loadFromSysText();
}

bool LiteCodingDlgC::recordCode(const TimeStampT& timeStamp, std::uint8_t appId, std::uint8_t subId,
                                const char* pointId, const char* jobName)
{
    return m_manager->recordCode(timeStamp, appId, subId, pointId, jobName, nullptr);
}

void LiteCodingDlgC::setCodeChanged(bool on)
{
    m_manager->setChanged(on);
}

bool LiteCodingDlgC::isCodeChanged() const
{
    return m_manager->isChanged();
}

bool LiteCodingDlgC::hasMandatoryAttribute() const
{
    return m_manager->hasMandatoryAttribute();
}

void LiteCodingDlgC::writeSchemeRecord(FSCodingSchemeC* record) const
{
    m_manager->writeSchemeRecord(record);
}

void LiteCodingDlgC::writeCodeRecord(FSCodingValueC* record) const
{
    m_manager->writeCodeRecord(record);
}

int checkMandatoryAttributes(LiteCodingDlgC* dialog, CommandC*& command)
{
    // Asks exists first, so that without a manager recording goes on and instance is not called.
    CodeListManagerC* manager = CodeListManagerC::exists() ? CodeListManagerC::instance() : nullptr;
    // A code with a star is still a pattern, not a chosen code, so its attributes are not asked
    // for.
    if (manager == nullptr || !manager->hasCode() || std::strchr(manager->getCode(), '*') != nullptr ||
        !manager->hasMandatoryAttribute())
        return 1;
    devBeepAlarm();
    {
        CseUnservedMandatoryMsgBoxC box;
        box.run();
    }
    if (dialog != nullptr)
    {
        dialog->startAttributeEntry(command, CodingApplC::MODE_ATTRIBUTES);
    }
    else
    {
        // The same replacement as startAttributeEntry, which needs a dialog to be called on.
        delete command;
        auto* start = new ApplCmdC(0);
        start->setOperation(new CodingApplC(CodingApplC::MODE_ATTRIBUTES), APPL_OP_START);
        command = start;
    }
    return 0;
}

bool isCodeRecordedFirst()
{
    return CodeListManagerC::instance()->isCodeBeforeMeasurement();
}
