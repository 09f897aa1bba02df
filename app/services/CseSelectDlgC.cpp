/*
 * Runs the code selection dialog and turns its softkeys into an answer. A key event passes the
 * next handler and the code fields, and the resulting command goes through filterCommand(): dialog
 * commands to onSoftkey(), user commands to the attribute check, the rest to the base dialog. All
 * softkeys share one close command, so onSoftkey() sets the answer and lets the command go on to
 * close the dialog, or replaces it to keep the dialog open.
 */
#include "app/services/CseSelectDlgC.h"

#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/MeasurementWrappers.h"
#include "app/storage/FSCodelistIteratorC.h"
#include "app/storage/FSFreeCodingValueC.h"

namespace
{
// Softkey state of a key that is not offered.
const std::int32_t CSESELECT_HIDDEN = 2;
const std::int32_t CSESELECT_SHOWN = 0;
// Function type of the counted uses (accept, record, add).
const std::uint8_t CSESELECT_USE_TYPE = 101;
} // namespace

CseSelectDlgC::CseSelectDlgC() : CodingDlgC(DIALOG_ID, DIALOG_ID, true), m_closeCommand(DIALOG_ID)
{
    m_closeCommand.setOperation(this, DLG_OP_CLOSE);
    SoftkeysAdgC& bar = getSoftkeys();
    // Counts through the ids 9029 to 9035, so the seven softkey constants must stay consecutive,
    // with accept first and add last.
    for (std::int16_t id = SOFTKEY_ACCEPT; id <= SOFTKEY_ADD; ++id)
        bar.addSoftkey(id, &m_closeCommand);
    CodeListManagerC* manager = getManager();
    // Accept and record are decided once, here; the add key is decided anew at each activate().
    if (!manager->isAcceptAllowed())
        bar.setSoftkeyState(SOFTKEY_ACCEPT, CSESELECT_HIDDEN);
    if (!manager->isRecordAllowed())
        bar.setSoftkeyState(SOFTKEY_RECORD, CSESELECT_HIDDEN);
    FSFreeCodingValueC current;
    // The record only serves to ask the manager whether a code is set; it is not stored.
    manager->writeCodeRecord(&current);
    // Without a code the typed filter is the code being worked on.
    if (current.getCode()[0] == '\0')
        manager->setCode(manager->getFilter());
}

CseSelectDlgC::~CseSelectDlgC() = default;

void CseSelectDlgC::handleEvent(EventC* event, CommandC*& command)
{
    // Only key events take the path below; all others get the base dialog's handling.
    if (KeyEvtC::fromEvent(event) == nullptr)
    {
        CodingDlgC::onEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    handleCodeEvent(event, command);
    // Done before filtering, so a command without a target counts as this dialog's own and not as
    // one from the softkey bar.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void CseSelectDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr)
        return;
    if (command->getKind() == CMD_KIND_DLG)
        onSoftkey(command);
    else if (command->getKind() == CMD_KIND_USER)
        checkFixedAttributes(command);
    else
        CodingDlgC::onCommand(command);
}

void CseSelectDlgC::onSoftkey(CommandC*& command)
{
    SoftkeysAdgC& bar = getSoftkeys();
    // A dialog command that does not come from the bar passes unchanged and sets no answer.
    if (command->getTarget() != &bar)
        return;
    // Null without a widget or with one of another kind; a page key then turns no page but still
    // does not close the dialog.
    auto* tree = dynamic_cast<DialogWdgC*>(getWidget());
    switch (bar.getPressedSoftkey())
    {
    case SOFTKEY_NEXT_PAGE:
    case SOFTKEY_PREVIOUS_PAGE:
        // The page keys carry the close command too. It is swapped for one that does nothing, as
        // the dialog would otherwise close instead of turning the page.
        delete command;
        command = new NopCmdC(0);
        if (tree != nullptr)
        {
            if (bar.getPressedSoftkey() == SOFTKEY_NEXT_PAGE)
                tree->nextPage();
            else
                tree->previousPage();
        }
        break;
    case SOFTKEY_ACCEPT:
        countProgramUse(CSESELECT_USE_TYPE);
        setAnswer(ANSWER_ACCEPT);
        break;
    case SOFTKEY_CANCEL:
        setAnswer(ANSWER_CANCEL);
        break;
    case SOFTKEY_RELOAD:
        setAnswer(ANSWER_RELOAD);
        break;
    case SOFTKEY_RECORD:
        countProgramUse(CSESELECT_USE_TYPE);
        setAnswer(ANSWER_RECORD);
        break;
    case SOFTKEY_ADD:
        countProgramUse(CSESELECT_USE_TYPE);
        setAnswer(ANSWER_ADD);
        break;
    default:
        break;
    }
}

bool CseSelectDlgC::isUsable() const
{
    return CodingDlgC::isValid();
}

void CseSelectDlgC::activate()
{
    // The list is counted again at each activation, so codes added or removed since then change
    // the offer: at 199 codes the add key shows, at 200 it is hidden.
    refresh();
    FSCodelistIteratorC all;
    all.setWildcardMode(1);
    all.openWithPattern("*");
    const int count = all.getCount();
    getSoftkeys().setSoftkeyState(SOFTKEY_ADD, count >= MAX_CODES_FOR_ADD ? CSESELECT_HIDDEN : CSESELECT_SHOWN);
}

void CseSelectDlgC::deactivate()
{
    close();
}

void CseSelectDlgC::markAttributeLines()
{
    markFixedAttributes();
}

// Looks for the first mandatory line, the same one focusFirstOpenAttribute() prefers.
int CseSelectDlgC::findFirstKind2Line() const
{
    for (int i = 0; i < ATTRIBUTES; ++i)
        if (getManager()->isAttributeMandatory(i))
            return i;
    return -1;
}

// Takes the first line that is not fixed, which may be a mandatory one; callers wanting mandatory
// lines first must ask findFirstKind2Line() before.
int CseSelectDlgC::findFirstOtherLine() const
{
    for (int i = 0; i < ATTRIBUTES; ++i)
        if (!getManager()->isAttributeFixed(i))
            return i;
    return -1;
}
