/*
 * Turns a press on a numbered line or a softkey into one choice index and hands it to the owner.
 * The lines and softkeys share a single command, so filterCommand finds out which was pressed from
 * the command's target and, for the bar, from the pressed softkey. It stores the index, then sends
 * the command on under the dialog's own name, and the owner reads getChoice.
 */
#include "app/programs/height/SelectMethodDlgC.h"

#include "app/adgets/AutoNumTextAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/height/OffsetDialogKeys.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/MeasuredValues.h"

namespace
{
// This table and SELMETHOD_KEYS run in parallel, and the position in both is the CHOICE_ value.
// Reordering one alone would make a line and its softkey select different methods.
constexpr std::int16_t SELMETHOD_LINES[SelectMethodDlgC::CHOICES] = {
    SelectMethodDlgC::LINE_ANGLE, SelectMethodDlgC::LINE_SINGLE_DISTANCE, SelectMethodDlgC::LINE_HIDDEN_POINT,
    SelectMethodDlgC::LINE_CYLINDER, SelectMethodDlgC::LINE_PLANE};
constexpr std::int16_t SELMETHOD_KEYS[SelectMethodDlgC::CHOICES] = {
    SelectMethodDlgC::KEY_ANGLE, SelectMethodDlgC::KEY_SINGLE_DISTANCE, SelectMethodDlgC::KEY_HIDDEN_POINT,
    SelectMethodDlgC::KEY_CYLINDER, SelectMethodDlgC::KEY_PLANE};
constexpr std::int32_t SELMETHOD_CHOSEN = 10;
} // namespace

SelectMethodDlgC::SelectMethodDlgC(ChineseOffsetMeasureApplC* application)
    : UserDialogAdgC(DIALOG_ID), m_app(application), m_command(0, -1), m_choice(CHOICE_ANGLE)
{
    for (int i = 0; i < CHOICES; ++i)
        m_lines[i] = new AutoNumTextAdgC(SELMETHOD_LINES[i], &m_command);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    for (std::int16_t key : SELMETHOD_KEYS)
        m_softkeys->addSoftkey(key, &m_command);
    // Opening the dialog also changes state outside it: the distance measurement is cleared and
    // the code list's changed flag is reset.
    clearDistanceMeasurement();
    CodeListManagerC::instance()->setChanged(false);
}

SelectMethodDlgC::~SelectMethodDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    // The adgets were given the address of m_command, a member, which outlives these deletes.
    delete m_softkeys;
    for (AutoNumTextAdgC* line : m_lines)
        delete line;
}

bool SelectMethodDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_softkeys->isUsable() && getKind() == KIND;
}

void SelectMethodDlgC::handleEvent(EventC* event, CommandC*& command)
{
    // The user keys, the trigger keys and the function-key menu have nothing
    // to work on before a method is chosen.
    if (refuseOffsetMeasuringKey(KeyEvtC::fromEvent(event), this, command))
        return;
    UserDialogAdgC::handleEvent(event, command);
}

void SelectMethodDlgC::filterCommand(CommandC*& command)
{
    // The kind is tested first because the static_cast further down relies on it.
    if (command == nullptr || command->getKind() != CMD_KIND_USER_DLG)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const EventHandlerC* from = command->getTarget();
    // The bar is asked for its key only when it sent the command; otherwise 0 stands in, which
    // matches no entry of SELMETHOD_KEYS.
    const std::int16_t pressed = from == m_softkeys ? m_softkeys->getPressedSoftkey() : 0;
    std::int32_t choice = -1;
    // Softkey 31508, for example, matches at index 2, the hidden point. A command from elsewhere
    // leaves choice at -1 and goes to the base class.
    for (int i = 0; i < CHOICES; ++i)
        if (from == m_lines[i] || pressed == SELMETHOD_KEYS[i])
            choice = i;
    if (choice < 0)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    m_choice = choice;
    static_cast<UserDlgCmdC*>(command)->setDialogValue(SELMETHOD_CHOSEN);
    // The owner now sees the dialog as the sender, not the line or the bar. m_choice is already
    // set by then.
    command->setTarget(this);
}
