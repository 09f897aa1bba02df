/*
 * Shows a two-entry menu and turns a chosen line or softkey into a result of 0 or 1 on the pending
 * command. The lines and softkeys share one command prototype, so filterCommand tells them apart
 * by the command's target.
 */
#include "app/programs/traverse/undergroundsets/TolUGTolerancesDlgC.h"

#include "app/adgets/AutoNumTextAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"

TolUGTolerancesDlgC::TolUGTolerancesDlgC() : UserDialogAdgC(DIALOG_ID), m_command(CMD_KIND_USER, 0)
{
    // Until a line or softkey answers, the command carries no action.
    m_command.setResult(-1);
    m_viewLine = new AutoNumTextAdgC(VIEW_LINE, &m_command);
    m_editLine = new AutoNumTextAdgC(EDIT_LINE, &m_command);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(KEY_VIEW, &m_command);
    m_softkeys->addSoftkey(KEY_EDIT, &m_command);
}

// The dialog is hidden while its adgets still exist, then they are deleted.
TolUGTolerancesDlgC::~TolUGTolerancesDlgC()
{
    hide();
    delete m_softkeys;
    delete m_editLine;
    delete m_viewLine;
}

bool TolUGTolerancesDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_viewLine->isUsable() && m_editLine->isUsable() && m_softkeys->isUsable();
}

void TolUGTolerancesDlgC::filterCommand(CommandC*& command)
{
    // A null command, one of another kind or one that is no StoCmdC goes to the base dialog.
    StoCmdC* sto = command != nullptr && command->getKind() == CMD_KIND_USER ? StoCmdC::fromCommand(command) : nullptr;
    if (sto == nullptr)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const EventHandlerC* from = command->getTarget();
    const std::int16_t pressed = from == m_softkeys ? m_softkeys->getPressedSoftkey() : std::int16_t{0};
    std::int32_t answer = -1;
    if (from == m_viewLine || pressed == KEY_VIEW)
        answer = 0;
    else if (from == m_editLine || pressed == KEY_EDIT)
        answer = 1;
    // A user command from elsewhere passes on unchanged, without an answer and without the base
    // dialog's handling.
    if (answer < 0)
        return;
    sto->setTarget(this);
    sto->setResult(answer);
}
