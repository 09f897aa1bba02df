/*
 * Offers two ways to set the orientation, each reachable by a softkey or by a line of its own. The
 * four share one closing command, so onChoice() tells them apart by the command's target and, for
 * the bar, by the pressed key. It stores the choice before the command goes on to close the
 * dialog.
 */
#include "app/programs/station/SorSelectDlgC.h"

#include "app/adgets/AutoNumTextAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"

SorSelectDlgC::SorSelectDlgC()
    : UserDialogAdgC(DIALOG_ID), m_choice(0), m_closeCommand(DIALOG_ID)
{
    // Copies of the command take the line or the bar as their target; the
    // choice handler gives the closing one the dialog.
    m_closeCommand.setOperation(nullptr, DLG_OP_CLOSE);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(KEY_POINTS, &m_closeCommand);
    m_softkeys->addSoftkey(KEY_ENTERED_HZ, &m_closeCommand);
    m_pointsLine = new AutoNumTextAdgC(POINTS_LINE, &m_closeCommand);
    m_enteredHzLine = new AutoNumTextAdgC(ENTERED_HZ_LINE, &m_closeCommand);
}

SorSelectDlgC::~SorSelectDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_enteredHzLine;
    delete m_pointsLine;
    delete m_softkeys;
}

void SorSelectDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_DLG && command->getValue() == DIALOG_ID)
        onChoice(command);
    else
        UserDialogAdgC::filterCommand(command);
}

bool SorSelectDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND;
}

void SorSelectDlgC::onChoice(CommandC*& command)
{
    const EventHandlerC* from = command->getTarget();
    // 0 matches neither key, so a command from another source leaves m_choice as it was and keeps
    // its target.
    std::int16_t key = 0;
    if (from == m_softkeys)
        key = m_softkeys->getPressedSoftkey();
    else if (from == m_pointsLine)
        key = KEY_POINTS;
    else if (from == m_enteredHzLine)
        key = KEY_ENTERED_HZ;
    if (key == KEY_POINTS)
        m_choice = CHOICE_POINTS;
    else if (key == KEY_ENTERED_HZ)
        m_choice = CHOICE_ENTERED_HZ;
    else
        return;
    // From here the command is aimed at the dialog, not at the line or bar it came from.
    command->setTarget(this);
}
